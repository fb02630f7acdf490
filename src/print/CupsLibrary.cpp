/*
 * Loads libcups at run time and fills a CupsLibrary with the addresses of its functions. The table
 * is handed out only when every lookup succeeded, so a caller that has checked the Result can call
 * each pointer without a null test.
 */
#include "print/CupsLibrary.h"

#include <dlfcn.h>

namespace mirelo {
namespace {

// The soname of libcups 2, which Debian's libcups2 installs.
constexpr const char *kCupsSoname = "libcups.so.2";

template <typename Function> bool resolve(void *handle, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

Result<CupsLibrary> load()
{
    void *handle = dlopen(kCupsSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return Failure(QStringLiteral("%1 を読み込めません: %2")
                           .arg(QLatin1String(kCupsSoname), QString::fromLocal8Bit(dlerror())));
    CupsLibrary l;
    // The chain stops at the first missing name, so dlerror() below still describes that lookup.
    const bool all =
        resolve(handle, "cupsAddOption", l.addOption) && resolve(handle, "cupsFreeOptions", l.freeOptions)
        && resolve(handle, "cupsCreateJob", l.createJob) && resolve(handle, "cupsStartDocument", l.startDocument)
        && resolve(handle, "cupsWriteRequestData", l.writeRequestData)
        && resolve(handle, "cupsFinishDocument", l.finishDocument) && resolve(handle, "cupsCancelJob2", l.cancelJob)
        && resolve(handle, "cupsLastErrorString", l.lastErrorString);
    if (!all)
        return Failure(
            QStringLiteral("%1 に %2 がありません").arg(QLatin1String(kCupsSoname), QString::fromLocal8Bit(dlerror())));
    // The library stays loaded for the rest of the run.
    return l;
}

} // namespace

const Result<CupsLibrary> &cupsLibrary()
{
    // Initialised once, even with several threads calling. A Failure is kept too: installing the
    // library later helps only after a restart.
    static const Result<CupsLibrary> loaded = load();
    return loaded;
}

} // namespace mirelo
