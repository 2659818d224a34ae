/*
 * Declares the registry singleton that maps appcast addresses to Updater objects and exposes their
 * settings and signals through calls keyed by address. The setters are declared as slots, so
 * signal connections can reach them as well as direct calls.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class Updater;

// The process-wide set of update checkers, one per appcast address (compared exactly). Every
// call names its address; an address not seen before gets its checker on first use.
class UpdateRegistry : public QObject
{
    Q_OBJECT

public:
    // Returns the singleton, creating it on the first call. It lives until the application object
    // is destroyed.
    static UpdateRegistry *getInstance();
    // Returns the existing checker for the address, or a new one with its signals already relayed.
    Updater *getUpdater(const QString &url);

    bool usesCustomAppcast(const QString &url);
    bool getNotifyOnUpdate(const QString &url);
    bool getNotifyOnFinish(const QString &url);
    bool getUpdateAvailable(const QString &url);
    bool getDownloaderEnabled(const QString &url);
    bool usesCustomInstallProcedures(const QString &url);
    QString getOpenUrl(const QString &url);
    QString getChangelog(const QString &url);
    QString getModuleName(const QString &url);
    QString getDownloadUrl(const QString &url);
    QString getPlatformKey(const QString &url);
    QString getLatestVersion(const QString &url);
    QString getModuleVersion(const QString &url);
    QString getUserAgentString(const QString &url);

signals:
    // Relayed from the Updater of the given address. The url argument tells listeners which
    // checker emitted it.
    void checkingFinished(const QString &url);
    void appcastDownloaded(const QString &url, const QByteArray &data);
    void downloadFinished(const QString &url, const QString &filepath);

public slots:
    void checkForUpdates(const QString &url);
    void setDownloadDir(const QString &url, const QString &dir);
    void setModuleName(const QString &url, const QString &name);
    void setNotifyOnUpdate(const QString &url, bool notify);
    void setNotifyOnFinish(const QString &url, bool notify);
    void setPlatformKey(const QString &url, const QString &platform);
    void setModuleVersion(const QString &url, const QString &version);
    void setDownloaderEnabled(const QString &url, bool enabled);
    void setUserAgentString(const QString &url, const QString &agent);
    void setUseCustomAppcast(const QString &url, bool customAppcast);
    void setUseCustomInstallProcedures(const QString &url, bool custom);
    void setMandatoryUpdate(const QString &url, bool mandatory_update);
    void setBoxesTakeFocus(const QString &url, bool take);

private:
    // Construction and destruction are private: only getInstance creates the registry and only
    // destroyInstance deletes it.
    UpdateRegistry() = default;
    ~UpdateRegistry() override;
    static void destroyInstance();

    // These are parallel lists: entry i of m_urls is the address of m_updaters[i]. The registry
    // owns the Updater pointers.
    QStringList m_urls;
    QList<Updater *> m_updaters;
};
