#pragma once
// The one shape of "it worked, or why not" in mirelo: a command or a check
// gives its value, or a Failure with the messages the user reads, in order.
//
//   Result<Letter> r = readSomething(...);
//   if (!r) show(r.messages());
//   use(*r);
//
//   Result<void> check(...) { if (bad) return Failure(message); return {}; }
//
// A command that succeeds with something to say (a save that worked but whose
// export could not be deleted) says it in its value, not through Failure:
// Failure means the thing asked for did not happen.

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <variant>

namespace mirelo {

// Why something did not happen: at least one message, each as the user reads it.
class Failure {
public:
    explicit Failure(QString message) : m_messages{std::move(message)} {}
    explicit Failure(QStringList messages) : m_messages(std::move(messages)) { Q_ASSERT(!m_messages.isEmpty()); }

    // A file that could not be read: its message, and why in words
    // ("ファイルがありません"). The window shows the message; mirelo-batch adds the cause.
    Failure(QString message, QString cause) : m_messages{std::move(message)}, m_cause(std::move(cause)) {}

    const QStringList &messages() const { return m_messages; }
    // The messages one per line, as a message box or a "mirelo:" line shows them.
    QString message() const { return m_messages.join(QLatin1Char('\n')); }
    // Why the thing could not be done, when the messages do not say it; or empty.
    const QString &cause() const { return m_cause; }

    friend bool operator==(const Failure &, const Failure &) = default;

private:
    QStringList m_messages;
    QString m_cause;
};

template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return *std::get_if<0>(&checked()); }
    T &value() & { return *std::get_if<0>(&checkedMutable()); }
    T &&value() && { return std::move(*std::get_if<0>(&checkedMutable())); }
    const T &operator*() const & { return value(); }
    T &operator*() & { return value(); }
    const T *operator->() const { return &value(); }
    T *operator->() { return &value(); }
    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

    // The failure; only on a result that is not ok().
    const Failure &failure() const
    {
        Q_ASSERT(!ok());
        return *std::get_if<1>(&m_state);
    }
    // The failure's messages, or none when ok().
    QStringList messages() const { return ok() ? QStringList() : failure().messages(); }
    QString message() const { return ok() ? QString() : failure().message(); }

    friend bool operator==(const Result &, const Result &) = default;

private:
    const std::variant<T, Failure> &checked() const
    {
        Q_ASSERT(ok());
        return m_state;
    }
    std::variant<T, Failure> &checkedMutable()
    {
        Q_ASSERT(ok());
        return m_state;
    }
    std::variant<T, Failure> m_state;
};

// A command or check with nothing to give back but whether it worked:
// `return {};` for success.
template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : m_failure(std::move(failure)) {}

    bool ok() const { return !m_failure.has_value(); }
    explicit operator bool() const { return ok(); }

    const Failure &failure() const
    {
        Q_ASSERT(!ok());
        return *m_failure;
    }
    QStringList messages() const { return ok() ? QStringList() : m_failure->messages(); }
    QString message() const { return ok() ? QString() : m_failure->message(); }

    friend bool operator==(const Result &, const Result &) = default;

private:
    std::optional<Failure> m_failure;
};

} // namespace mirelo
