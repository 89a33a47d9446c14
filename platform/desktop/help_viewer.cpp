#include "platform/desktop/help_viewer.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "platform/data_path.h"

namespace platform::desktop {

std::string FindHelpFile(const std::string& name) {
    if (name.empty()) return {};
    std::error_code ec;
    if (std::filesystem::is_regular_file(name, ec)) return name;
    if (name.find('/') != std::string::npos) return {};
    return FindDataFile("help/" + name);
}

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("QUILTORAs Help"));
    resize(640, 560);
    auto* layout = new QVBoxLayout(this);
    problem_ = new QLabel(this);
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("QLabel { color: #a00000; font-weight: bold; padding: 6px; }"));
    problem_->hide();
    browser_ = new QTextBrowser(this);
    browser_->setOpenExternalLinks(false);
    layout->addWidget(problem_);
    layout->addWidget(browser_);
}

QString HelpViewer::problem() const { return problem_->isVisible() ? problem_->text() : QString(); }

void HelpViewer::Report(const QString& text) {
    problem_->setText(text);
    problem_->setVisible(!text.isEmpty());
}

bool HelpViewer::Load(const std::string& file) {
    std::string path = FindHelpFile(file);
    if (path.empty()) {
        loadedPath_.clear();
        html_.clear();
        browser_->clear();
        Report(QStringLiteral("The help file %1 cannot be found. It belongs in the current folder or in "
                              "the game's help folder.")
                   .arg(QString::fromStdString(file)));
        return false;
    }
    if (path != loadedPath_) {
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::ReadOnly)) {
            loadedPath_.clear();
            browser_->clear();
            Report(QStringLiteral("The help file %1 cannot be read.").arg(QString::fromStdString(path)));
            return false;
        }
        html_ = QString::fromUtf8(f.readAll());
        browser_->setHtml(html_);
        loadedPath_ = path;
    }
    Report(QString());
    return true;
}

void HelpViewer::ShowTopic(const QString& anchor) {
    show();
    raise();
    activateWindow();
    // The text is laid out for the window's width only once it is shown: scroll now and
    // again when the layout has settled.
    auto scroll = [this, anchor] {
        // The index is the start of the file.
        if (anchor == QLatin1String("index")) {
            browser_->moveCursor(QTextCursor::Start);
            browser_->verticalScrollBar()->setValue(0);
        }
        else
            browser_->scrollToAnchor(anchor);
    };
    scroll();
    QTimer::singleShot(0, this, scroll);
}

void HelpViewer::ShowIndex(const std::string& file) {
    bool ok = Load(file);
    if (ok) {
        ShowTopic(QStringLiteral("index"));
    } else {
        show();
        raise();
    }
}

void HelpViewer::ShowKey(const std::string& file, const std::string& key) {
    if (!Load(file)) {
        show();
        raise();
        return;
    }
    // Keywords ignore letter case; the anchor is spelt as the file spells it.
    QString wanted = QString::fromStdString(key);
    QRegularExpression re(QStringLiteral("<a\\s+name\\s*=\\s*\"([^\"]*)\""),
                          QRegularExpression::CaseInsensitiveOption);
    for (auto it = re.globalMatch(html_); it.hasNext();) {
        QString name = it.next().captured(1);
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) {
            ShowTopic(name);
            return;
        }
    }
    ShowTopic(QStringLiteral("index"));
    Report(QStringLiteral("No help topic has the keyword \"%1\".").arg(wanted));
}

}  // namespace platform::desktop
