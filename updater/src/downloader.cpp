/*
 * Downloads one update into "<name>.part" in the download folder, hashing each chunk as it is
 * written, then renames it to the final name and offers to start the installer. beginDownload
 * resets the per-attempt state and connects a new reply; downloadProgress drives saveFile, which
 * appends the bytes read so far or restarts at a redirect target; finished writes the rest,
 * settles on a failure reason, checks the SHA-256 and renames. fail keeps the window shown with
 * the reason and turns Stop into Close. cancelDownload and closeEvent handle the user's choices
 * and quit the application when the update is mandatory.
 */
#include "downloader.h"

#include "ui_downloader.h"
#include "updateractions.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <cmath>

static const QString PARTIAL_DOWN = QStringLiteral(".part");

// A redirect that Qt hands back instead of following is followed here, but not for ever.
static constexpr int MaxManualRedirects = 5;
// A download that stops sending for this long has failed.
static constexpr int TransferTimeoutMs = 30000;

// Truncated to 32 bits; elapsed time is the unsigned difference of two such values.
static quint32 nowInSeconds()
{
    return quint32(QDateTime::currentSecsSinceEpoch());
}

Downloader::Downloader(QWidget *parent) : QWidget(parent), m_ui(new Ui_Downloader)
{
    m_ui->setupUi(this);
    // The manager has no parent and is deleted in the destructor.
    m_manager = new QNetworkAccessManager();
    m_manager->setTransferTimeout(TransferTimeoutMs);
    m_downloadDir.setPath(QDir::homePath() + QStringLiteral("/Downloads/"));

    // The program's own icon (the application's) and the title all update windows share.
    UpdaterActions::prepareWindow(*this, QStringLiteral("update-download"));
    // With CustomizeWindowHint, only the hints listed are requested, here the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Messages of a failed download can be long paths.
    m_ui->timeLabel->setWordWrap(true);

    m_ui->openButton->setEnabled(false);
    m_ui->openButton->hide();
    connect(m_ui->stopButton, &QPushButton::clicked, this, &Downloader::cancelDownload);
    connect(m_ui->openButton, &QPushButton::clicked, this, &Downloader::installUpdate);

    // Frozen from the layout's hint after word wrap is set, so later label text does not resize
    // the window.
    setFixedSize(minimumSizeHint());
}

Downloader::~Downloader()
{
    if (m_reply) {
        // Disconnected before the abort, so the finished signal the abort emits cannot reach this
        // half-destroyed window.
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
    delete m_manager;
    delete m_ui;
}

QString Downloader::downloadDir() const
{
    return m_downloadDir.absolutePath();
}

void Downloader::setDownloadDir(const QString &downloadDir)
{
    // Only a folder whose absolute path differs replaces the current one.
    if (QDir(downloadDir).absolutePath() != m_downloadDir.absolutePath())
        m_downloadDir.setPath(downloadDir);
}

void Downloader::setExpectedSha256(const QString &hex)
{
    // fromHex skips characters that are not hex digits, so a malformed value yields a digest that
    // fails the check in finished; an empty string turns the check off.
    _expectedSha256 = QByteArray::fromHex(hex.trimmed().toLatin1());
}

bool Downloader::downloading() const
{
    return m_reply && !m_reply->isFinished();
}

float Downloader::round(float input)
{
    // Two decimals: 3.14159 becomes 314.159, rounds to 314, then 3.14.
    return std::round(input * 100.0f) / 100.0f;
}

void Downloader::setUrlId(const QString &url)
{
    m_url = url;
}

void Downloader::setFileName(const QString &file)
{
    // Every name, from a caller or from a Content-Disposition header, passes through safeFileName
    // before partialPath and finalPath use it.
    m_fileName = safeFileName(file);
}

void Downloader::setUserAgentString(const QString &agent)
{
    m_userAgentString = agent;
}

void Downloader::setUseCustomInstallProcedures(bool custom)
{
    m_useCustomProcedures = custom;
}

void Downloader::setMandatoryUpdate(bool mandatory_update)
{
    m_mandatoryUpdate = mandatory_update;
}

QString Downloader::partialPath() const
{
    return m_downloadDir.filePath(m_fileName + PARTIAL_DOWN);
}

QString Downloader::finalPath() const
{
    return m_downloadDir.filePath(m_fileName);
}

void Downloader::startDownload(const QUrl &url)
{
    // Reset only here and not in beginDownload, so restarts at redirect targets share one budget
    // of MaxManualRedirects.
    _redirects = 0;
    beginDownload(url);
}

void Downloader::beginDownload(const QUrl &url)
{
    // The previous reply goes first, so none of its signals can touch the state reset below.
    dropReply();
    _failure.clear();
    _failed = false;
    _cancelled = false;
    _installerStarted = false;
    _hash.reset();

    m_ui->progressBar->setRange(0, 100);
    m_ui->progressBar->setValue(0);
    m_ui->stopButton->setText(tr("Stop"));
    m_ui->downloadLabel->setText(tr("Downloading updates"));
    m_ui->timeLabel->setText(tr("Time remaining") + QStringLiteral(": ") + tr("unknown"));

    showNormal();
    // On a 1920x1080 primary screen the top-left corner lands at (735, 190).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().width() / 2 - 225, screen->geometry().height() / 2 - 350);

    if (!UpdaterActions::isWebAddress(url)) {
        qWarning() << "Updater: refusing to download" << url.toString() << "(not a web address)";
        // No reply exists after this, so downloading() is false and the button now labelled Close
        // only hides the window.
        fail(tr("The update address %1 is not a web address.").arg(url.toString()));
        return;
    }
    // The folder comes first: a download that has nowhere to go is not started.
    if (!m_downloadDir.mkpath(QStringLiteral("."))) {
        fail(tr("Cannot create the download folder %1.").arg(downloadDir()));
        return;
    }
    // Removing both files means an earlier download of the same name is neither appended to nor
    // left as the result; the empty open below checks that the folder is writable before any
    // network traffic.
    QFile::remove(finalPath());
    QFile::remove(partialPath());
    QFile partial(partialPath());
    if (!partial.open(QIODevice::WriteOnly)) {
        fail(tr("Cannot write to %1: %2").arg(partialPath(), partial.errorString()));
        return;
    }
    partial.close();

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    if (!m_userAgentString.isEmpty())
        request.setRawHeader("User-Agent", m_userAgentString.toUtf8());
    m_reply = m_manager->get(request);
    // Set per attempt, so a redirect restart also restarts the remaining-time estimate.
    m_startTime = nowInSeconds();

    connect(m_reply, &QNetworkReply::metaDataChanged, this, &Downloader::metaDataChanged);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &Downloader::updateProgress);
    connect(m_reply, &QNetworkReply::finished, this, &Downloader::finished);
}

void Downloader::dropReply()
{
    if (!m_reply)
        return;
    // The earlier reply may be the one whose signal is being handled right now.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    // Deleted later rather than now, because the caller may still be inside that reply's signal.
    reply->deleteLater();
}

void Downloader::fail(const QString &what)
{
    qWarning().noquote() << "Updater: download failed:" << what;
    // Lets cancelDownload tell closing a failure message apart from declining a mandatory update.
    _failed = true;
    m_ui->progressBar->setRange(0, 100);
    m_ui->progressBar->setValue(0);
    m_ui->downloadLabel->setText(tr("Download failed"));
    m_ui->timeLabel->setText(what);
    m_ui->stopButton->setText(tr("Close"));
    showNormal();
}

void Downloader::metaDataChanged()
{
    // Only a reply that names a file can change m_fileName; naming the current name again touches
    // nothing on disk.
    if (!m_reply || !m_reply->hasRawHeader("Content-Disposition"))
        return;
    const QString before = m_fileName;
    setFileName(contentDispositionName(m_reply->rawHeader("Content-Disposition")));
    if (m_fileName == before)
        return;
    // The bytes go to the new name from now on: nothing stale may be appended to.
    QFile::remove(m_downloadDir.filePath(before + PARTIAL_DOWN));
    QFile::remove(finalPath());
    QFile::remove(partialPath());
}

QString Downloader::contentDispositionName(const QByteArray &header)
{
    // The whole header is percent-decoded first, so `attachment; filename="Setup%20v2.exe"` yields
    // "Setup v2.exe"; a header with no quoted filename yields an empty name.
    static const QRegularExpression pattern(QStringLiteral("(.*)filename=\"(?<filename>.*)\""),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QString decoded = QString::fromUtf8(QByteArray::fromPercentEncoding(header, '%'));
    const QRegularExpressionMatch match = pattern.match(decoded);
    return match.hasMatch() ? match.captured(QStringLiteral("filename")) : QString();
}

QString Downloader::safeFileName(const QString &name)
{
    // Traced: "C:\Temp\..\setup.exe" becomes "C:/Temp/../setup.exe", then "setup.exe";
    // "downloads/" leaves an empty last component and gives "Update.bin".
    QString last = name;
    last.replace(QLatin1Char('\\'), QLatin1Char('/'));
    last = last.section(QLatin1Char('/'), -1);
    last.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    last = last.trimmed();
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."))
        return QStringLiteral("Update.bin");
    return last;
}

void Downloader::updateProgress(qint64 received, qint64 total)
{
    // Below 1 means the length is unknown (Qt reports -1); a 0..0 range puts the bar into busy
    // mode, and the bytes are still saved.
    if (total < 1) {
        m_ui->progressBar->setMinimum(0);
        m_ui->progressBar->setMaximum(0);
        m_ui->progressBar->setValue(-1);
        m_ui->downloadLabel->setText(tr("Downloading Updates") + QStringLiteral("..."));
        m_ui->timeLabel->setText(QStringLiteral("%1: %2").arg(tr("Time Remaining"), tr("Unknown")));
        saveFile(received, total);
        return;
    }
    m_ui->progressBar->setMinimum(0);
    m_ui->progressBar->setMaximum(100);
    // The multiplication happens in 64 bits; 3 MB of 8 MB gives 37.
    m_ui->progressBar->setValue(int((received * 100) / total));
    calculateSizes(received, total);
    calculateTimeRemaining(received, total);
    saveFile(received, total);
}

QString Downloader::sizeText(qint64 bytes, bool fractional)
{
    // 1000 bytes reads "1000 bytes"; 2048 reads "2 KB"; 5000000 is at least 1048576, divides to 4
    // and reads "4 MB".
    if (bytes < 1024)
        return tr("%1 bytes").arg(bytes);
    const bool megabytes = bytes >= 1048576;
    const qint64 quotient = bytes / (megabytes ? 1048576 : 1024);
    const QString number = fractional ? QString::number(double(round(float(quotient))), 'g',
                                                        QLocale::FloatingPointShortest)
                                      : QString::number(quotient);
    return megabytes ? tr("%1 MB").arg(number) : tr("%1 KB").arg(number);
}

void Downloader::calculateSizes(qint64 received, qint64 total)
{
    m_ui->downloadLabel->setText(tr("Downloading updates") + QStringLiteral(" (")
                                 + sizeText(received, false) + QStringLiteral(" ") + tr("of")
                                 + QStringLiteral(" ") + sizeText(total, true)
                                 + QStringLiteral(")"));
}

QString Downloader::timeRemainingText(qint64 received, qint64 total, quint32 elapsedSeconds)
{
    if (elapsedSeconds == 0)
        return QString();
    const qint64 rate = received / qint64(elapsedSeconds);
    // Fewer bytes than seconds so far: no estimate rather than a division by zero.
    if (rate <= 0)
        return QString();
    // Integer division gives whole seconds: 2 MiB received in 4 s is 524288 B/s, and with 10 MiB
    // in total the remaining 8388608 bytes take 16, so "16 seconds".
    const double t = double((total - received) / rate);
    // 10800 s reads "about 3 hours"; 90 s rounds int(1.5 + 0.5) to "2 minutes".
    if (t > 7200)
        return tr("about %1 hours").arg(int(t / 3600 + 0.5));
    if (t > 60) {
        const int n = int(t / 60 + 0.5);
        return n < 2 ? tr("1 minute") : tr("%1 minutes").arg(n);
    }
    const int n = int(t + 0.5);
    return n < 2 ? tr("1 second") : tr("%1 seconds").arg(n);
}

void Downloader::calculateTimeRemaining(qint64 received, qint64 total)
{
    // An empty text leaves the previous label in place rather than blanking it.
    const QString text = timeRemainingText(received, total, nowInSeconds() - m_startTime);
    if (!text.isEmpty())
        m_ui->timeLabel->setText(tr("Time remaining") + QStringLiteral(": ") + text);
}

void Downloader::saveFile(qint64 received, qint64 total)
{
    // The counts are not used: whatever the reply holds is read, so the call from finished with -1
    // works the same.
    Q_UNUSED(received)
    Q_UNUSED(total)
    if (!m_reply || !m_reply->isOpen())
        return;
    // A target set here is a redirect Qt handed back instead of following; its body is not the
    // file.
    const QVariant target = m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (target.isValid()) {
        const QUrl from = m_reply->url();
        const QUrl to = from.resolved(target.toUrl());
        // The count includes this redirect, so with MaxManualRedirects at 5 the sixth fails.
        if (++_redirects > MaxManualRedirects) {
            dropReply();
            fail(tr("The server redirected the download too often."));
        } else if (from.scheme() == QLatin1String("https") && to.scheme() != from.scheme()) {
            dropReply();
            fail(tr("The server redirected the download to an unencrypted address."));
        } else {
            // beginDownload replaces m_reply, removes the partial file and resets the hash;
            // finished notices the new reply by comparing pointers.
            beginDownload(to);
        }
        return;
    }
    // A refused reply's body is an error page, not the update; and after a failed write
    // nothing more is written.
    if (!_failure.isEmpty()
        || m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400)
        return;
    QFile file(partialPath());
    // Opened per chunk in append mode; the abort makes finished run with _failure already set.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        _failure = tr("Cannot write to %1: %2").arg(partialPath(), file.errorString());
        m_reply->abort();
        return;
    }
    // readAll takes everything buffered, so each byte is written and hashed once, in arrival
    // order.
    const QByteArray data = m_reply->readAll();
    if (file.write(data) != data.size() || !file.flush()) {
        _failure = tr("Cannot write to %1: %2").arg(partialPath(), file.errorString());
        m_reply->abort();
        return;
    }
    _hash.addData(data);
}

void Downloader::finished()
{
    // Kept locally because saveFile below may replace m_reply when it restarts at a redirect
    // target.
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    // Bytes that arrived after the last progress report.
    if (reply->error() == QNetworkReply::NoError && reply->bytesAvailable() > 0)
        saveFile(reply->bytesAvailable(), -1);
    if (reply != m_reply)
        return; // restarted at a redirect target

    QString failure = _failure;
    // A reason recorded during the transfer wins over the network error that its abort caused.
    if (failure.isEmpty() && reply->error() != QNetworkReply::NoError) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A 404 reads "refused (HTTP 404)"; a status below 400, such as a transfer timeout,
        // reports Qt's error string.
        failure = status >= 400 ? tr("The server refused the download (HTTP %1).").arg(status)
                                : tr("The download failed: %1").arg(reply->errorString());
    }
    // Checked only on an otherwise good download; the hash covers exactly the bytes written to the
    // partial file.
    if (failure.isEmpty() && !_expectedSha256.isEmpty() && _hash.result() != _expectedSha256)
        failure = tr("The downloaded file is damaged: its checksum does not match.");

    // Once closed, saveFile returns early for this reply, and downloading() is false because the
    // reply has finished.
    reply->close();
    // A cancelled download is removed without a message, since cancelDownload already hid the
    // window.
    if (_cancelled || !failure.isEmpty()) {
        QFile::remove(partialPath());
        if (_cancelled)
            qInfo() << "Updater: download cancelled";
        else
            fail(failure);
        return;
    }

    // The old file goes first because QFile::rename does not overwrite an existing target.
    QFile::remove(finalPath());
    if (!QFile::rename(partialPath(), finalPath())) {
        QFile::remove(partialPath());
        fail(tr("Cannot rename %1 to %2.").arg(partialPath(), finalPath()));
        return;
    }
    qInfo().noquote() << "Updater: downloaded" << finalPath();
    // Emitted before installUpdate, which returns at once when custom install procedures are set.
    emit downloadFinished(m_url, finalPath());
    installUpdate();
    // installUpdate's message box runs modally, so the window hides only after it is answered.
    hide();
}

void Downloader::installUpdate()
{
    // With custom procedures nothing is offered here beyond the downloadFinished signal.
    if (useCustomInstallProcedures())
        return;

    m_ui->stopButton->setText(tr("Close"));
    m_ui->downloadLabel->setText(tr("Download complete!"));
    m_ui->timeLabel->setText(tr("The installer will open separately") + QStringLiteral("..."));

    QMessageBox box;
    UpdaterActions::prepareWindow(box, QStringLiteral("update-install"));
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setInformativeText(tr("Click \"OK\" to begin installing the update"));
    const QString message =
        m_mandatoryUpdate
            ? tr("In order to install the update, you may need to quit the application. This is "
                 "a mandatory update, exiting now will close the application")
            : tr("In order to install the update, you may need to quit the application.");
    box.setText(QStringLiteral("<h3>") + message + QStringLiteral("</h3>"));

    // exec blocks until an answer; OK goes on to start the installer.
    if (box.exec() == QMessageBox::Ok) {
        openDownload();
        return;
    }
    // Declining a mandatory update asks the application to quit; otherwise the Open button stays
    // available to try again.
    if (m_mandatoryUpdate)
        UpdaterActions::quitApplication(0);
    m_ui->openButton->setEnabled(true);
    m_ui->openButton->show();
    m_ui->timeLabel->setText(tr("Click the \"Open\" button to apply the update"));
}

void Downloader::openDownload()
{
    // safeFileName never returns an empty name, so this holds only before any name was set.
    if (m_fileName.isEmpty()) {
        showError(tr("Cannot find downloaded update!"));
        return;
    }
    // One start per download, however often "Open" is pressed.
    if (_installerStarted)
        return;
    QString error;
    if (!UpdaterActions::startInstaller(finalPath(), &error)) {
        qWarning().noquote() << "Updater: cannot start" << finalPath() << ":" << error;
        showError(tr("Cannot start the update %1: %2").arg(finalPath(), error));
        return;
    }
    // Set only after a successful start, so a failed start can be retried with Open.
    _installerStarted = true;
    qInfo().noquote() << "Updater: started the installer" << finalPath();
    // The installer replaces this program: it ends once the installer runs.
    UpdaterActions::quitApplication(0);
}

// The text can be selected and copied: it may hold a path or a command to run.
void Downloader::showError(const QString &text)
{
    // Parented to this window, with the shared updater title.
    QMessageBox box(QMessageBox::Critical, UpdaterActions::windowTitle(), text, QMessageBox::Close,
                    this);
    UpdaterActions::prepareWindow(box, QStringLiteral("update-error"));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

void Downloader::cancelDownload()
{
    if (downloading()) {
        QMessageBox box;
        UpdaterActions::prepareWindow(box, QStringLiteral("update-cancel"));
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setText(m_mandatoryUpdate
                        ? tr("Are you sure you want to cancel the download? This is a mandatory "
                             "update, exiting now will close the application")
                        : tr("Are you sure you want to cancel the download?"));
        // Any answer other than Yes keeps the download running.
        if (UpdaterActions::runPlacedBox(box, -250, -300) != QMessageBox::Yes)
            return;
        hide();
        // The download may have ended while the question was open.
        if (downloading()) {
            _cancelled = true;
            // The abort runs finished, which sees _cancelled and removes the partial file without
            // a failure message.
            m_reply->abort();
        }
        if (m_mandatoryUpdate)
            UpdaterActions::quitApplication(0);
        return;
    }
    // A download that failed was not declined: closing its message leaves the program running.
    if (m_mandatoryUpdate && !_failed)
        UpdaterActions::quitApplication(0);
    hide();
}

void Downloader::closeEvent(QCloseEvent *event)
{
    // The window's close button means "Stop" while a download runs.
    if (downloading()) {
        // Ignoring the event keeps the window; cancelDownload asks first and hides it only if the
        // user confirms.
        event->ignore();
        cancelDownload();
        return;
    }
    QWidget::closeEvent(event);
}
