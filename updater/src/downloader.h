#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QString>
#include <QUrl>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;
class Ui_Downloader;

// The window that downloads one update file: progress, size and time labels, the partial file
// and its rename, the cancel question and the install question.
class Downloader : public QWidget
{
    Q_OBJECT

public:
    explicit Downloader(QWidget *parent = nullptr);
    ~Downloader() override;

    bool useCustomInstallProcedures() const { return m_useCustomProcedures; }
    QString downloadDir() const;
    void setDownloadDir(const QString &downloadDir);
    // The hex SHA-256 the finished file must have; empty: not checked.
    void setExpectedSha256(const QString &hex);
    QString fileName() const { return m_fileName; }
    bool downloading() const;

    static float round(float input);

    // The pure parts of the labels, shared by the slots and their tests.
    static QString sizeText(qint64 bytes, bool fractional);
    // Empty when no estimate can be made yet (no second has passed, or no byte per second).
    static QString timeRemainingText(qint64 received, qint64 total, quint32 elapsedSeconds);
    // The name a content-disposition header asks for; empty when it names none.
    static QString contentDispositionName(const QByteArray &header);
    // A name that cannot leave the download folder: last path component, no control
    // characters; "Update.bin" when nothing usable is left.
    static QString safeFileName(const QString &name);

signals:
    void downloadFinished(const QString &url, const QString &filepath);

public slots:
    void setUrlId(const QString &url);
    void startDownload(const QUrl &url);
    void setFileName(const QString &file);
    void setUserAgentString(const QString &agent);
    void setUseCustomInstallProcedures(bool custom);
    void setMandatoryUpdate(bool mandatory_update);
    void finished();
    void metaDataChanged();
    void openDownload();
    void installUpdate();
    void cancelDownload();
    void saveFile(qint64 received, qint64 total);
    void calculateSizes(qint64 received, qint64 total);
    void updateProgress(qint64 received, qint64 total);
    void calculateTimeRemaining(qint64 received, qint64 total);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void beginDownload(const QUrl &url);
    QString partialPath() const;
    QString finalPath() const;
    void dropReply();
    void fail(const QString &what);
    void showError(const QString &text);

    QString m_url;
    quint32 m_startTime = 0;
    QDir m_downloadDir;
    QString m_fileName;
    Ui_Downloader *m_ui = nullptr;
    QNetworkReply *m_reply = nullptr;
    QString m_userAgentString;
    bool m_useCustomProcedures = false;
    bool m_mandatoryUpdate = false;
    QNetworkAccessManager *m_manager = nullptr;

    // Why the running download cannot succeed any more (a refused reply, a failed write);
    // empty while all is well.
    QString _failure;
    QByteArray _expectedSha256;
    QCryptographicHash _hash{QCryptographicHash::Sha256};
    int _redirects = 0;
    bool _failed = false;
    bool _cancelled = false;
    bool _installerStarted = false;
};
