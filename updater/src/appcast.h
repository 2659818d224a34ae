#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// One platform's entry of an appcast, read from the bytes a server sent.
class Appcast
{
public:
    // Reads the entry "updates"/`platform`; false with `why` set when the bytes are not JSON or
    // carry no such entry. Inside the entry, missing or mistyped values read as empty.
    bool read(const QByteArray &data, const QString &platform, QString *why);

    QString latestVersion;
    QString downloadUrl;
    QString openUrl;
    QString changelog;
    QString sha256;
    // Only when the entry says so; otherwise the configured flag stands.
    std::optional<bool> mandatory;
};
