#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class Downloader;
class QMessageBox;
class QNetworkAccessManager;
class QNetworkReply;

// The update check for one appcast address: its settings, the request, the appcast reader, the
// version comparison and the boxes that tell the user.
class Updater : public QObject
{
    Q_OBJECT

public:
    Updater();
    ~Updater() override;

    QString url() const { return m_url; }
    QString openUrl() const { return m_openUrl; }
    QString changelog() const { return m_changelog; }
    QString moduleName() const { return m_moduleName; }
    QString downloadUrl() const { return m_downloadUrl; }
    QString platformKey() const { return m_platform; }
    QString moduleVersion() const { return m_moduleVersion; }
    QString latestVersion() const { return m_latestVersion; }
    QString userAgentString() const { return m_userAgentString; }
    // The hex SHA-256 of the offered file, when the appcast names one.
    QString sha256() const { return _sha256; }
    bool customAppcast() const { return m_customAppcast; }
    bool notifyOnUpdate() const { return m_notifyOnUpdate; }
    bool notifyOnFinish() const { return m_notifyOnFinish; }
    bool mandatoryUpdate() const { return m_mandatoryUpdate; }
    bool updateAvailable() const { return m_updateAvailable; }
    bool downloaderEnabled() const { return m_downloaderEnabled; }
    // Whether the boxes of the check take the keyboard when they show (true by default).
    bool boxesTakeFocus() const { return m_boxesTakeFocus; }
    bool useCustomInstallProcedures() const;
    Downloader *downloader() const { return m_downloader; }

    // True when version x is newer than version y (dot-separated numbers).
    static bool compare(const QString &x, const QString &y);

signals:
    void checkingFinished(const QString &url);
    void downloadFinished(const QString &url, const QString &filepath);
    void appcastDownloaded(const QString &url, const QByteArray &data);

public slots:
    void checkForUpdates();
    void setUrl(const QString &url);
    void setModuleName(const QString &name);
    void setNotifyOnUpdate(bool notify);
    void setNotifyOnFinish(bool notify);
    void setUserAgentString(const QString &agent);
    void setModuleVersion(const QString &version);
    void setDownloaderEnabled(bool enabled);
    void setDownloadDir(const QString &dir);
    void setPlatformKey(const QString &platformKey);
    void setUseCustomAppcast(bool customAppcast);
    void setUseCustomInstallProcedures(bool custom);
    void setMandatoryUpdate(bool mandatory_update);
    void setBoxesTakeFocus(bool take);

private slots:
    void onReply(QNetworkReply *reply);
    void setUpdateAvailable(bool available);

private:
    void sendRequest();
    void checkFailed(const QString &why);
    void readAppcast(const QByteArray &data);
    void acceptUpdate();
    void prepareBox(QMessageBox &box, const QString &role) const;
    QString offerText() const;

    QString m_url;
    QString m_userAgentString;
    bool m_customAppcast = false;
    bool m_notifyOnUpdate = true;
    bool m_notifyOnFinish = false;
    bool m_updateAvailable = false;
    bool m_downloaderEnabled = true;
    bool m_mandatoryUpdate = false;
    bool m_boxesTakeFocus = true;
    QString m_openUrl;
    QString m_platform;
    QString m_changelog;
    QString m_moduleName;
    QString m_downloadUrl;
    QString m_moduleVersion;
    QString m_latestVersion;
    Downloader *m_downloader = nullptr;
    QNetworkAccessManager *m_manager = nullptr;

    QString _sha256;
    int _redirects = 0;
    // The open "latest version" box, which blocks nothing and closes itself.
    QPointer<QMessageBox> _latestBox;
};
