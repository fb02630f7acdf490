#include "letter/Command.h"

#include "letter/LetterError.h"

namespace mirelo {

void runCommand(Host &host, const std::function<void()> &command)
{
    try {
        command();
    } catch (const LetterError &e) {
        host.showError(e.message());
    } catch (const std::exception &e) {
        // Only the standard library's own failures (out of memory) come here.
        host.showError(QString::fromUtf8(e.what()));
    } catch (...) {
        host.showError(QStringLiteral("不明なエラーが発生しました"));
    }
}

} // namespace mirelo
