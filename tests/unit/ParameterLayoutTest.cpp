#include "HalvorinProcessor.h"

#include <gtest/gtest.h>

TEST (ParameterLayout, Placeholder)
{
    HalvorinProcessor processor;
    EXPECT_EQ (processor.getParameters().size(), kNumParameters);
}
