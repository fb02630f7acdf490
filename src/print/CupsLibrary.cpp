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

struct Loaded {
    CupsLibrary library;
    QString why; // empty when it loaded
};

Loaded load()
{
    Loaded out;
    void *handle = dlopen(kCupsSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        out.why = QStringLiteral("%1 を読み込めません: %2")
                      .arg(QLatin1String(kCupsSoname), QString::fromLocal8Bit(dlerror()));
        return out;
    }
    CupsLibrary &l = out.library;
    const bool all =
        resolve(handle, "cupsAddOption", l.addOption) && resolve(handle, "cupsFreeOptions", l.freeOptions)
        && resolve(handle, "cupsCreateJob", l.createJob) && resolve(handle, "cupsStartDocument", l.startDocument)
        && resolve(handle, "cupsWriteRequestData", l.writeRequestData)
        && resolve(handle, "cupsFinishDocument", l.finishDocument) && resolve(handle, "cupsCancelJob2", l.cancelJob)
        && resolve(handle, "cupsLastErrorString", l.lastErrorString);
    if (!all)
        out.why =
            QStringLiteral("%1 に %2 がありません").arg(QLatin1String(kCupsSoname), QString::fromLocal8Bit(dlerror()));
    // The library stays loaded for the rest of the run.
    return out;
}

} // namespace

const CupsLibrary *cupsLibrary(QString &why)
{
    static const Loaded loaded = load();
    why = loaded.why;
    return loaded.why.isEmpty() ? &loaded.library : nullptr;
}

} // namespace mirelo
