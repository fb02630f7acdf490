#pragma once
// The letter most tests work on: the in-memory fields, a recording host, the
// window's state (today is TestToday) and the context that binds them.

#include "letter/LetterContext.h"
#include "letter/MemoryLetter.h"
#include "letter/RecordingHost.h"
#include "support/TestSupport.h"

namespace mirelo::test {

struct TestLetter {
    explicit TestLetter(Date today = TestToday) : host(today) { state.today = today; }
    TestLetter(const TestLetter &) = delete;
    TestLetter &operator=(const TestLetter &) = delete;

    MemoryLetter fields;
    RecordingHost host;
    WindowState state;
    LetterContext ctx{fields, host, state};
};

} // namespace mirelo::test
