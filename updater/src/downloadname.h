#pragma once

#include <QByteArray>
#include <QString>

// What a downloaded file is called: the name a server asks for, made safe to use inside the
// download folder, and the numbered names ("setup (1).sh") that keep existing files untouched.
namespace DownloadName {

// The name a Content-Disposition header asks for: "filename*=UTF-8''..." (percent-encoded,
// preferred) or "filename=" as a quoted string or a plain token, taken literally; empty when it
// names none.
// The result is not safe yet: pass it through safe().
QString fromContentDisposition(const QByteArray &header);

// A name that cannot leave the download folder: the last path component, without control or
// invisible formatting characters, at most MaxBytes long in UTF-8; "Update.bin" when nothing
// usable is left.
QString safe(const QString &name);
inline constexpr int MaxBytes = 200;

// `name` itself for 0, else the name with " (n)" before its extension: "setup (2).tar.gz".
QString numbered(const QString &name, int n);

} // namespace DownloadName
