/*
 * Builds the download dialog's widgets on a caller's widget and sets their texts. setupUi lays out
 * a vertical stack: a top row with the update icon beside a frame holding the bold status label,
 * the progress bar and the time label, then a button row where a stretching spacer pushes Open and
 * Stop to the right. Each layout is created on its widget, so every child ends up owned by the
 * dialog widget. setupUi calls retranslateUi last, and retranslateUi can run again to refresh
 * every text.
 */
#include "ui_downloader.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

void Ui_Downloader::setupUi(QWidget *Downloader)
{
    // The caller's own object name is kept; the default is set only when none exists.
    if (Downloader->objectName().isEmpty())
        Downloader->setObjectName("Downloader");
    Downloader->resize(464, 168);
    Downloader->setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum));
    // ApplicationModal: while the dialog shows, the application's other windows take no input.
    Downloader->setWindowModality(Qt::ApplicationModal);

    verticalLayout = new QVBoxLayout(Downloader);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(12, 12, 12, 12);

    widget = new QWidget(Downloader);
    widget->setObjectName("widget");
    horizontalLayout = new QHBoxLayout(widget);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    updater_icon = new QLabel(widget);
    updater_icon->setObjectName("updater_icon");
    updater_icon->setMinimumSize(96, 96);
    updater_icon->setPixmap(QPixmap(QStringLiteral(":/icons/update.png")));
    horizontalLayout->addWidget(updater_icon);

    progressFrame = new QFrame(widget);
    progressFrame->setObjectName("progressFrame");
    verticalLayout_2 = new QVBoxLayout(progressFrame);
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setSpacing(0);

    downloadLabel = new QLabel(progressFrame);
    downloadLabel->setObjectName("downloadLabel");
    // Copying the label's current font and only turning on bold keeps its family and size.
    QFont bold = downloadLabel->font();
    bold.setBold(true);
    downloadLabel->setFont(bold);
    verticalLayout_2->addWidget(downloadLabel);

    progressBar = new QProgressBar(progressFrame);
    progressBar->setObjectName("progressBar");
    progressBar->setMinimumWidth(320);
    progressBar->setValue(0);
    progressBar->setInvertedAppearance(false);
    verticalLayout_2->addWidget(progressBar);

    timeLabel = new QLabel(progressFrame);
    timeLabel->setObjectName("timeLabel");
    verticalLayout_2->addWidget(timeLabel);

    horizontalLayout->addWidget(progressFrame);
    verticalLayout->addWidget(widget);

    buttonFrame = new QFrame(Downloader);
    buttonFrame->setObjectName("buttonFrame");
    horizontalLayout_2 = new QHBoxLayout(buttonFrame);
    horizontalLayout_2->setObjectName("horizontalLayout_2");
    horizontalLayout_2->setContentsMargins(12, 12, 12, 12);
    // The expanding spacer takes all spare width, so the two buttons stay together at the right
    // edge.
    buttonSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_2->addItem(buttonSpacer);
    openButton = new QPushButton(buttonFrame);
    openButton->setObjectName("openButton");
    horizontalLayout_2->addWidget(openButton);
    stopButton = new QPushButton(buttonFrame);
    stopButton->setObjectName("stopButton");
    horizontalLayout_2->addWidget(stopButton);
    verticalLayout->addWidget(buttonFrame);

    retranslateUi(Downloader);
}

void Ui_Downloader::retranslateUi(QWidget *Downloader)
{
    // The title uses the "Updater" context, the same text that UpdaterActions::windowTitle
    // produces for the boxes.
    Downloader->setWindowTitle(QCoreApplication::translate("Updater", "%1 update")
                                   .arg(QCoreApplication::applicationName()));
    downloadLabel->setText(QCoreApplication::translate("Downloader", "Downloading updates"));
    timeLabel->setText(QCoreApplication::translate("Downloader", "Time remaining: 0 minutes"));
    openButton->setText(QCoreApplication::translate("Downloader", "Open"));
    stopButton->setText(QCoreApplication::translate("Downloader", "Stop"));
    updater_icon->setText(QString());
}
