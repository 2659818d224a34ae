/*
 * Holds one process-wide content server address, seeded from the build definition and replaceable
 * at run time. Reads drop trailing slashes, so callers can append a path that starts with "/".
 */
#include "content/contentconfig.h"

#ifndef ZORBULON_CONTENT_URL
#define ZORBULON_CONTENT_URL ""
#endif

namespace {
QString &configured()
{
    static QString url = QString::fromUtf8(ZORBULON_CONTENT_URL).trimmed();
    return url;
}
} // namespace

namespace ContentConfig {

QString configuredBaseUrl()
{
    QString url = configured();
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

void setConfiguredBaseUrl(const QString &url)
{
    configured() = url.trimmed();
}

} // namespace ContentConfig
