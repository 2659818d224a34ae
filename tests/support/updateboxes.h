#pragma once

// Answers the update check's boxes the way a user would, for tests of anything that constructs
// the application controller: its update check shows a modal box once the content server has
// answered, and a box nobody answers holds every wait of the test.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <functional>

// Watches for update boxes and answers each with the next planned button (Escape-like "No"
// when the plan is used up); records what every box said.
class BoxAnswerer
{
public:
    explicit BoxAnswerer(QList<QMessageBox::StandardButton> plan = {}) : m_plan(plan)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(20);
    }

    struct Seen
    {
        QString title;
        QString text;
        QString informativeText;
        QMessageBox::Icon icon;
        QRect geometry;
        bool onTop;
        QString role;
        // Whether it holds the application's other windows, and whether it takes the keyboard
        // when shown.
        bool modal;
        bool activates;
        // The picture in place of the standard icon; null when the box shows a standard one.
        QPixmap iconPixmap;
    };
    QList<Seen> seen;
    // Runs just before a box is answered, while it is open (for example to look at the dialog).
    std::function<void(QMessageBox *)> whileOpen;

private:
    void look()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible() || m_answered.contains(box))
                continue;
            m_answered.append(box);
            seen.append({box->windowTitle(), box->text(), box->informativeText(), box->icon(),
                         box->geometry(), bool(box->windowFlags() & Qt::WindowStaysOnTopHint),
                         box->windowRole(), box->isModal(),
                         !box->testAttribute(Qt::WA_ShowWithoutActivating),
                         box->icon() == QMessageBox::NoIcon ? box->iconPixmap() : QPixmap()});
            if (whileOpen)
                whileOpen(box);
            const QMessageBox::StandardButton answer =
                m_plan.isEmpty() ? QMessageBox::NoButton : m_plan.takeFirst();
            QAbstractButton *button = box->button(answer);
            if (!button)
                button = box->escapeButton() ? box->escapeButton() : box->buttons().value(0);
            button->click();
        }
        m_answered.removeAll(nullptr);
    }

    QList<QMessageBox::StandardButton> m_plan;
    QList<QPointer<QMessageBox>> m_answered;
    QTimer m_timer;
};
