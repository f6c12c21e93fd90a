// Shared by the lightning suites: counting a tree's nodes.
#pragma once

#include "graphics/LightningBolt.h"

#include <gtest/gtest.h>

namespace lightningtest {

// The nodes below node; every node must have both children or neither.
inline int countNodesBelow(const LightningNode& node) {
    if (node.left == nullptr) {
        EXPECT_EQ(node.right, nullptr);
        return 0;
    }
    EXPECT_NE(node.right, nullptr);
    return 2 + countNodesBelow(*node.left) + countNodesBelow(*node.right);
}

} // namespace lightningtest
