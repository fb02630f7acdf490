#pragma once
// libcups, loaded when a job is first handed to a queue and not before: the
// library and the nineteen it needs (Kerberos, GnuTLS, Avahi ...) cost every
// run of mirelo-batch their loading, while only --print uses them. Linux
// only (dlopen); the functions keep the signatures of <cups/cups.h>.

#include "letter/Result.h"

#include <cups/cups.h>

namespace mirelo {

struct CupsLibrary {
    decltype(&::cupsAddOption) addOption = nullptr;
    decltype(&::cupsFreeOptions) freeOptions = nullptr;
    decltype(&::cupsCreateJob) createJob = nullptr;
    decltype(&::cupsStartDocument) startDocument = nullptr;
    decltype(&::cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&::cupsFinishDocument) finishDocument = nullptr;
    decltype(&::cupsCancelJob2) cancelJob = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
};

// The library, loaded at the first call and kept; a Failure saying why when
// it is not installed or lacks one of the functions.
const Result<CupsLibrary> &cupsLibrary();

} // namespace mirelo
