/*
 * Runs a command and turns an exception it throws into one message in the host's error box.
 */
#include "Host.h"

#include "LetterError.h"

namespace mirelo {

void runCommand(Host &host, const std::function<void()> &command)
{
    try {
        command();
    } catch (const LetterError &e) {
        // Caught before its base std::exception, whose handler would read the UTF-8 what() as
        // local 8-bit text.
        host.showError(e.message());
    } catch (const std::exception &e) {
        host.showError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        host.showError(QStringLiteral("不明なエラーが発生しました"));
    }
}

} // namespace mirelo
