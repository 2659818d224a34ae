/*
 * Holds a pointer to each widget and layout of the download dialog, all null until setupUi creates
 * them on a given widget, which then owns them rather than this class.
 */
#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

// The download dialog's widgets, laid out by hand in the shape a form compiler would write.
class Ui_Downloader
{
public:
    QVBoxLayout *verticalLayout = nullptr;
    QWidget *widget = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *updater_icon = nullptr;
    QFrame *progressFrame = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QLabel *downloadLabel = nullptr;
    QProgressBar *progressBar = nullptr;
    QLabel *timeLabel = nullptr;
    QFrame *buttonFrame = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QSpacerItem *buttonSpacer = nullptr;
    QPushButton *openButton = nullptr;
    QPushButton *stopButton = nullptr;

    void setupUi(QWidget *Downloader);
    void retranslateUi(QWidget *Downloader);
};
