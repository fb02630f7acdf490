#pragma once
// Which document an electronic referral is, and which version of it. A letter
// saved again under today's name sends the same identifier with the next
// version, so that the service replaces the document it had; the identity is
// kept beside the saved letter in a small file of the program's own.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>

namespace mirelo {

struct DocumentIdentity {
    QString id;      // 32 hex digits: the document's number within the clinic and year
    int version = 1; // 1, 2, ...
    QDate day;       // the day of the save that made it
    friend bool operator==(const DocumentIdentity &, const DocumentIdentity &) = default;
};

// A new document, version 1, with a random id.
DocumentIdentity newDocumentIdentity(const QDate &today);

// The identity a save on `today` sends: the stored one with the next version
// when it was made today (the letter saved again under today's name), else a
// new one.
DocumentIdentity nextDocumentIdentity(const std::optional<DocumentIdentity> &stored, const QDate &today);

// The identity file's bytes, and the identity they hold (none when they are
// not such a file, which then counts as no identity at all).
QByteArray identityFileBytes(const DocumentIdentity &identity);
std::optional<DocumentIdentity> parseIdentityFile(const QByteArray &bytes);

// The identity file beside a saved letter: its name with ".ereferral" in
// place of ".mrl" ("123-35.mrl" gives "123-35.ereferral").
QString identityFilePath(const QString &savedLetterPath);

// Reads the identity file (none when it is missing or unreadable), and writes
// it whole or not at all.
std::optional<DocumentIdentity> loadDocumentIdentity(const QString &path);
[[nodiscard]] bool saveDocumentIdentity(const QString &path, const DocumentIdentity &identity);

} // namespace mirelo
