/*
 * Checks one appcast address for a newer version and tells the user. checkForUpdates sends a GET.
 * onReply follows handed-back redirects within limits and rejects oversized or failed replies. It
 * then either hands out the raw bytes through appcastDownloaded or lets readAppcast pick this
 * platform's entry. setUpdateAvailable compares versions and shows either the offer box, whose Yes
 * leads to acceptUpdate and the Downloader, or the non-blocking "latest version" box. A reply that
 * is not followed as a redirect always ends in checkingFinished for the current address.
 */
#include "updater.h"

#include "downloader.h"
#include "updateractions.h"

#include <QApplication>
#include <QIcon>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <memory>

// An appcast is a few hundred bytes; anything this large is not one.
static constexpr qint64 MaxAppcastBytes = 1024 * 1024;
// Redirects that Qt hands back instead of following are followed here, but not for ever.
static constexpr int MaxManualRedirects = 5;
// A transfer that moves no data for this long is aborted and reaches onReply as an error.
static constexpr int TransferTimeoutMs = 30000;
// Marks a reply aborted by the size limit, so onReply can tell it from other failures.
static const char *TooLargeProperty = "zorbulonAppcastTooLarge";

// The user agent reads "name/version (Qt; Updater)"; the platform key defaults to "windows".
Updater::Updater()
    : m_userAgentString(
        QStringLiteral("%1/%2 (Qt; Updater)")
            .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion())),
      m_platform(QStringLiteral("windows")), m_moduleName(QCoreApplication::applicationName()),
      m_moduleVersion(QCoreApplication::applicationVersion()), m_downloader(new Downloader()),
      m_manager(new QNetworkAccessManager())
{
    m_manager->setTransferTimeout(TransferTimeoutMs);
    m_downloader->setUserAgentString(m_userAgentString);
    connect(m_manager, &QNetworkAccessManager::finished, this, &Updater::onReply);
    connect(m_downloader, &Downloader::downloadFinished, this, &Updater::downloadFinished);
}

// The downloader and manager have no parent, so they are deleted here; deleting a null _latestBox
// does nothing.
Updater::~Updater()
{
    delete _latestBox;
    delete m_downloader;
    delete m_manager;
}

bool Updater::useCustomInstallProcedures() const
{
    return m_downloader->useCustomInstallProcedures();
}

void Updater::setUrl(const QString &url)
{
    m_url = url;
}

void Updater::setModuleName(const QString &name)
{
    m_moduleName = name;
}

void Updater::setNotifyOnUpdate(bool notify)
{
    m_notifyOnUpdate = notify;
}

void Updater::setNotifyOnFinish(bool notify)
{
    m_notifyOnFinish = notify;
}

void Updater::setUserAgentString(const QString &agent)
{
    m_userAgentString = agent;
    m_downloader->setUserAgentString(agent);
}

void Updater::setModuleVersion(const QString &version)
{
    m_moduleVersion = version;
}

void Updater::setDownloaderEnabled(bool enabled)
{
    m_downloaderEnabled = enabled;
}

void Updater::setDownloadDir(const QString &dir)
{
    m_downloader->setDownloadDir(dir);
}

void Updater::setPlatformKey(const QString &platformKey)
{
    m_platform = platformKey;
}

void Updater::setUseCustomAppcast(bool customAppcast)
{
    m_customAppcast = customAppcast;
}

void Updater::setUseCustomInstallProcedures(bool custom)
{
    m_downloader->setUseCustomInstallProcedures(custom);
}

void Updater::setMandatoryUpdate(bool mandatory_update)
{
    m_mandatoryUpdate = mandatory_update;
}

void Updater::setBoxesTakeFocus(bool take)
{
    m_boxesTakeFocus = take;
}

void Updater::checkForUpdates()
{
    // The redirect count starts over with each check, not with each request.
    _redirects = 0;
    sendRequest();
}

void Updater::sendRequest()
{
    QNetworkRequest request{QUrl(m_url)};
    // With this policy, Qt itself follows only redirects that keep or raise the scheme's security.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    if (!m_userAgentString.isEmpty())
        request.setRawHeader("User-Agent", m_userAgentString.toUtf8());
    QNetworkReply *reply = m_manager->get(request);
    // The limit is checked as bytes arrive, so an oversized body is cut off early; total is -1
    // when the size is unknown, and then only the received count can trip it.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > MaxAppcastBytes || total > MaxAppcastBytes) {
            reply->setProperty(TooLargeProperty, true);
            reply->abort();
        }
    });
}

void Updater::onReply(QNetworkReply *reply)
{
    // Deleted when this handler returns to its event loop, also after a box's nested loop.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(
        reply, [](QNetworkReply *r) { r->deleteLater(); });

    // A redirect handed back rather than followed carries its target here; a relative target is
    // resolved against the address that was requested.
    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (target.isValid()) {
        const QUrl from = reply->url();
        const QUrl to = from.resolved(target.toUrl());
        // Example: with MaxManualRedirects at 5, the sixth handed-back redirect of one check ends
        // it as a failure.
        if (++_redirects > MaxManualRedirects) {
            checkFailed(QStringLiteral("too many redirects"));
        } else if (from.scheme() == QLatin1String("https") && to.scheme() != from.scheme()) {
            checkFailed(QStringLiteral("redirected to an unencrypted address ") + to.toString());
        } else {
            // The new address replaces m_url, so checkingFinished reports it and later checks
            // start from it.
            setUrl(to.toString());
            sendRequest();
        }
        return;
    }
    // Tested before the error, since the abort also leaves an error on the reply; this way the log
    // names the size rather than the abort.
    if (reply->property(TooLargeProperty).toBool()) {
        checkFailed(QStringLiteral("the appcast is larger than 1 MiB"));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        checkFailed(reply->errorString());
        return;
    }
    const QByteArray data = reply->readAll();
    // With a custom appcast, the bytes go out unparsed and no box is shown.
    if (m_customAppcast) {
        emit appcastDownloaded(m_url, data);
        emit checkingFinished(m_url);
        return;
    }
    readAppcast(data);
}

void Updater::checkFailed(const QString &why)
{
    // Not knowing is not "no update": the log says what went wrong, and no box claims the
    // running version is the latest.
    qWarning().noquote() << "Updater: the update check of" << m_url << "failed:" << why;
    m_updateAvailable = false;
    emit checkingFinished(m_url);
}

void Updater::readAppcast(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // fromJson gives a null document for bytes it cannot parse; error then describes why.
    if (document.isNull()) {
        checkFailed(QStringLiteral("the appcast is not JSON: ") + error.errorString());
        return;
    }
    // A document without this platform's entry is some other document, not an appcast that
    // says "no update". Inside the entry, missing or mistyped values read as empty.
    const QJsonValue entryValue =
        document.object().value(QStringLiteral("updates")).toObject().value(m_platform);
    // A document whose top level is an array, or whose "updates" value is not an object, also
    // lands here, because toObject() on those gives an empty object.
    if (!entryValue.isObject()) {
        checkFailed(
            QStringLiteral("the appcast has no \"updates\" entry for \"%1\"").arg(m_platform));
        return;
    }
    const QJsonObject entry = entryValue.toObject();
    m_openUrl = entry.value(QStringLiteral("open-url")).toString();
    m_changelog = entry.value(QStringLiteral("changelog")).toString();
    m_downloadUrl = entry.value(QStringLiteral("download-url")).toString();
    m_latestVersion = entry.value(QStringLiteral("latest-version")).toString();
    _sha256 = entry.value(QStringLiteral("sha256")).toString();
    // Only a present key overrides: without it, the value from setMandatoryUpdate or an earlier
    // appcast stays. A non-boolean value reads as false.
    if (entry.contains(QStringLiteral("mandatory-update")))
        m_mandatoryUpdate = entry.value(QStringLiteral("mandatory-update")).toBool();

    // Example: latest "1.10" against a running "1.9" is newer, since 10 > 9 as numbers.
    setUpdateAvailable(compare(latestVersion(), moduleVersion()));
    emit checkingFinished(m_url);
}

bool Updater::compare(const QString &x, const QString &y)
{
    // Parts compare as numbers, and the first difference decides. When the shared parts are equal,
    // more parts counts as newer, so "2.0.1" beats "2.0". A part that is not a number reads as 0.
    const QStringList xs = x.split(QLatin1Char('.'));
    const QStringList ys = y.split(QLatin1Char('.'));
    const qsizetype shorter = qMin(xs.size(), ys.size());
    for (qsizetype i = 0; i < shorter; ++i) {
        const qlonglong a = xs.at(i).toLongLong();
        const qlonglong b = ys.at(i).toLongLong();
        if (a > b)
            return true;
        if (b > a)
            return false;
    }
    return xs.size() > ys.size();
}

void Updater::setUpdateAvailable(bool available)
{
    m_updateAvailable = available;

    if (updateAvailable())
        qInfo().noquote() << "Updater: version" << latestVersion() << "of" << moduleName()
                          << "is available";
    else
        qInfo().noquote() << "Updater:" << moduleName() << moduleVersion()
                          << "is the latest version";

    // The offer shows when either notification is on, so notifyOnFinish alone also announces an
    // update.
    if (updateAvailable() && (notifyOnUpdate() || notifyOnFinish())) {
        QMessageBox box;
        prepareBox(box, QStringLiteral("update-offer"));
        box.setText(QStringLiteral("<h3>")
                    + tr("Version %1 of %2 has been released!")
                          .arg(latestVersion().toHtmlEscaped(), moduleName().toHtmlEscaped())
                    + QStringLiteral("</h3>"));
        box.setInformativeText(offerText());
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        // Blocks until answered; for a mandatory update, any answer but Yes quits the application
        // with code 0.
        if (UpdaterActions::runPlacedBox(box, -200, -300, m_boxesTakeFocus) == QMessageBox::Yes)
            acceptUpdate();
        else if (mandatoryUpdate())
            UpdaterActions::quitApplication(0);
    } else if (!updateAvailable() && notifyOnFinish()) {
        // Only news: it waits for the user without holding the tray menu or any other window.
        delete _latestBox;
        // A box still open from an earlier check is deleted first, so this updater keeps at most
        // one. It deletes itself when closed, which clears the QPointer.
        _latestBox = new QMessageBox;
        prepareBox(*_latestBox, QStringLiteral("update-latest"));
        _latestBox->setText(QStringLiteral("<h3>")
                            + tr("Congratulations! You are running the latest version of %1")
                                  .arg(moduleName().toHtmlEscaped())
                            + QStringLiteral("</h3>"));
        _latestBox->setInformativeText(tr("No updates are available for the moment"));
        _latestBox->setStandardButtons(QMessageBox::Close);
        UpdaterActions::showPlacedBox(_latestBox, -250, -300, m_boxesTakeFocus);
    }
}

void Updater::prepareBox(QMessageBox &box, const QString &role) const
{
    UpdaterActions::prepareWindow(box, role);
    // Rich text for the heading; texts from the network are escaped where they are used.
    box.setTextFormat(Qt::RichText);
    const QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        box.setIcon(QMessageBox::Information);
    else
        box.setIconPixmap(icon.pixmap(64, 64));
}

// What is new, when the appcast says, then the question. The changelog comes from the network:
// shown as text, and a very long one only in part (the log has all of it).
QString Updater::offerText() const
{
    static constexpr qsizetype MaxShown = 800;
    QString info;
    const QString changelog = m_changelog.trimmed();
    if (!changelog.isEmpty()) {
        // Example: a 1000-character changelog shows its first 800 characters and an ellipsis.
        // Escaping comes before the newline replacement, so only the inserted <br> tags act as
        // markup.
        QString shown = changelog.left(MaxShown);
        if (changelog.size() > MaxShown)
            shown += QStringLiteral("\u2026");
        info = QStringLiteral("<p><b>") + tr("What is new:") + QStringLiteral("</b><br>")
               + shown.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))
               + QStringLiteral("</p>");
    }
    const QString question =
        mandatoryUpdate()
            ? tr("Would you like to download the update now? This is a mandatory update, "
                 "exiting now will close the application. Do not stop the download process "
                 "once it starts or it may break the application!")
            : tr("Would you like to download the update now?");
    return info + QStringLiteral("<p>") + question + QStringLiteral("</p>");
}

void Updater::acceptUpdate()
{
    // An open-url in the appcast wins over everything else: that page opens and nothing is
    // downloaded.
    if (!openUrl().isEmpty()) {
        UpdaterActions::openWebPage(QUrl(openUrl()));
        return;
    }
    // With the downloader off, the download address opens as a web page; openWebPage refuses
    // anything but an http or https address with a host.
    if (!downloaderEnabled()) {
        UpdaterActions::openWebPage(QUrl(downloadUrl()));
        return;
    }
    // Everything is set before startDownload: the file name is whatever follows the URL's last
    // slash, and the hash and the mandatory flag go with it.
    m_downloader->setUrlId(m_url);
    m_downloader->setFileName(m_downloadUrl.split(QLatin1Char('/')).last());
    m_downloader->setMandatoryUpdate(mandatoryUpdate());
    m_downloader->setExpectedSha256(_sha256);
    m_downloader->startDownload(QUrl(m_downloadUrl));
}
