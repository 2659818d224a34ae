/*
 * Parses an appcast's JSON and copies one platform's entry into the public fields. A false return
 * leaves every field as it was, and `why` is dereferenced only on that path.
 */
#include "appcast.h"

#include <QJsonDocument>
#include <QJsonObject>

bool Appcast::read(const QByteArray &data, const QString &platform, QString *why)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // A valid array or other non-object document passes here, reads as an empty object and then
    // fails the entry check below.
    if (document.isNull()) {
        *why = QStringLiteral("the appcast is not JSON: ") + error.errorString();
        return false;
    }
    // A document without this platform's entry is some other document, not an appcast that
    // says "no update".
    const QJsonValue entryValue =
        document.object().value(QStringLiteral("updates")).toObject().value(platform);
    if (!entryValue.isObject()) {
        *why = QStringLiteral("the appcast has no \"updates\" entry for \"%1\"").arg(platform);
        return false;
    }
    const QJsonObject entry = entryValue.toObject();
    openUrl = entry.value(QStringLiteral("open-url")).toString();
    changelog = entry.value(QStringLiteral("changelog")).toString();
    downloadUrl = entry.value(QStringLiteral("download-url")).toString();
    latestVersion = entry.value(QStringLiteral("latest-version")).toString();
    sha256 = entry.value(QStringLiteral("sha256")).toString();
    // Without the key, `mandatory` keeps whatever it held, so a later read never clears an earlier
    // value.
    if (entry.contains(QStringLiteral("mandatory-update")))
        mandatory = entry.value(QStringLiteral("mandatory-update")).toBool();
    return true;
}
