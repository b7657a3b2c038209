/*
 * A constant table with one row for each product code, searched by code and not by position, so
 * rows may stand in any order; their number must agree with PRODUCT_EXECUTABLE_COUNT.
 */
#include "tests/support/product_executables.h"

const ProductExecutable PRODUCT_EXECUTABLES[PRODUCT_EXECUTABLE_COUNT] = {
    {PRODUCT_CLASH, "ZY_CLASH", "zyclash.exe"},    {PRODUCT_DATA, "ZY_DATA", "zydata.exe"},
    {PRODUCT_DESIGN, "ZY_DESIGN", "zydesign.exe"}, {PRODUCT_DRAW, "ZY_DRAW", "zydraw.exe"},
    {PRODUCT_EQP, "ZY_EQP", "zyequip.exe"},        {PRODUCT_ISO, "ZY_ISO", "zyisoin.exe"},
    {PRODUCT_MODEL, "ZY_MODEL", "zymodel.exe"},    {PRODUCT_PROJEC, "ZY_PROJEC", "zyprojct.exe"},
    {PRODUCT_REPORT, "ZY_REPORT", "zyreport.exe"}, {PRODUCT_REVIEW, "ZY_REVIEW", "zyreview.exe"},
    {PRODUCT_SHELL, "ZY_SHELL", "zyshell.exe"},
};
