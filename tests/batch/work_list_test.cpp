// The creation pass's work list as its makers fill it: each request as
// asked, its node cut to fit, and a full list that takes no more.
#include "batch/work_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(WorkList, TakesRequestsUpToItsSizeAndRefusesTheNext)
{
    static WorkList list;
    // What a request left before it held stays out of the next one.
    memset(&list, 0x5A, sizeof list);
    list.count = 0;
    std::string long_node(NODE_NAME_SIZE + 10, 'N');
    for (int i = 0; i < MAX_WORK_REQUESTS; i++) {
        SCOPED_TRACE(i);
        const char *node = i == 0 ? long_node.c_str() : "SRV1";
        QueueRequest *request = add_request(&list, PRODUCT_MODEL, "ZYplot_model", node,
                                            i % 2 ? REQUEST_REPLACE : REQUEST_CREATE);
        ASSERT_EQ(request, &list.requests[i]);
        EXPECT_EQ(list.count, i + 1);
        EXPECT_EQ(request->product, PRODUCT_MODEL);
        EXPECT_STREQ(request->queue, "ZYplot_model");
        EXPECT_EQ(request->action, i % 2 ? REQUEST_REPLACE : REQUEST_CREATE);
        EXPECT_EQ(request->reason, LEAVE_NO_REASON);
        EXPECT_STREQ(request->detail, "");
        EXPECT_EQ(request->out_of_service, nullptr);
        EXPECT_EQ(request->conflict.count, 0);
    }
    EXPECT_EQ(std::string(list.requests[0].node), long_node.substr(0, NODE_NAME_SIZE - 1));
    EXPECT_STREQ(list.requests[1].node, "SRV1");

    EXPECT_EQ(add_request(&list, PRODUCT_CLASH, "ZYreport", "", REQUEST_CREATE), nullptr);
    EXPECT_EQ(list.count, MAX_WORK_REQUESTS);
    EXPECT_EQ(list.requests[MAX_WORK_REQUESTS - 1].product, PRODUCT_MODEL);
}
