// The suite's products as the installation check finds them: the name of
// each product's installation key under SOFTWARE\Quorvantis and the
// executable in its bin directory. ZYN2D, whose key and directory differ,
// is not among them.
#pragma once

#include "common/product_catalogue.h"

struct ProductExecutable {
    ProductCode code;
    const char *key;
    const char *file;
};

const int PRODUCT_EXECUTABLE_COUNT = 11;
extern const ProductExecutable PRODUCT_EXECUTABLES[PRODUCT_EXECUTABLE_COUNT];
