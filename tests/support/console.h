// What a piece of code prints.
#pragma once

#include <gtest/gtest.h>

#include <string>

// Swaps the stream for a gtest capture while the action runs. A stream takes one capture at a
// time, so calls must not nest.
template <class Action>
std::string stdout_of(Action action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

template <class Action>
std::string stderr_of(Action action) {
    testing::internal::CaptureStderr();
    action();
    return testing::internal::GetCapturedStderr();
}
