/*
 * Finds a help file, keeps its whole HTML in memory and shows one topic of it at a time in a text
 * browser. ShowIndex and ShowKey go through Load, which must succeed before ShowTopic can cut a
 * topic out of html_; links, Contents and Back go to ShowTopic directly. ShowTopic sets current_
 * and adds to history_, and Load empties both when the file changes or fails. A failed Load also
 * leaves html_ empty, which other methods test.
 */
#include "platform/desktop/help_viewer.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "platform/data_path.h"
#include "platform/help_file.h"

namespace platform::desktop {

namespace {

// The name must be the anchor's first attribute and stand in double quotes; capture 1 is the
// keyword. The pattern is built once, on first use.
const QRegularExpression& AnchorPattern() {
    static const QRegularExpression re(QStringLiteral("<a\\s+name\\s*=\\s*\"([^\"]*)\"[^>]*>"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

}  // namespace

std::string FindHelpFile(const std::string& name) {
    if (name.empty()) return {};
    std::error_code ec;
    // Whatever the name names is the help file, even a FIFO: the reader refuses that
    // with a report, instead of silently showing another file.
    if (std::filesystem::exists(name, ec)) return name;
    // A name with a folder in it is taken only as given; a bare rules.hlp is still tried as
    // help/rules.hlp among the data files.
    if (name.find('/') != std::string::npos) return {};
    return FindDataFile("help/" + name);
}

// The first anchor with the keyword wins. A topic without text still comes back wrapped as a page,
// so an empty result can only mean that the keyword was not found.
QString HelpTopicHtml(const QString& html, const QString& keyword) {
    for (auto it = AnchorPattern().globalMatch(html); it.hasNext();) {
        QRegularExpressionMatch m = it.next();
        if (m.captured(1).compare(keyword, Qt::CaseInsensitive) != 0) continue;
        qsizetype start = m.capturedStart(0);
        // Both searches start behind the anchor and give -1 for no match; the nearer hit ends the
        // topic, else the end of the text does. With a 12-character anchor at 0 and the rule at
        // 14, characters 0 to 13 are kept.
        qsizetype end = html.indexOf(QStringLiteral("<hr"), m.capturedEnd(0), Qt::CaseInsensitive);
        qsizetype bodyEnd = html.indexOf(QStringLiteral("</body"), m.capturedEnd(0), Qt::CaseInsensitive);
        if (end < 0 || (bodyEnd >= 0 && bodyEnd < end)) end = bodyEnd;
        if (end < 0) end = html.size();
        return QStringLiteral("<html><body>") + html.mid(start, end - start) + QStringLiteral("</body></html>");
    }
    return {};
}

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QGuiApplication::applicationDisplayName() + QStringLiteral(" Help"));
    resize(640, 560);
    auto* layout = new QVBoxLayout(this);
    // The buttons of a help window: the contents, the topic before, and closing it (a
    // bare X server gives the window no close box of its own).
    auto* buttons = new QHBoxLayout();
    contents_ = new QPushButton(QStringLiteral("&Contents"), this);
    back_ = new QPushButton(QStringLiteral("&Back"), this);
    close_ = new QPushButton(QStringLiteral("C&lose"), this);
    for (QPushButton* b : {contents_, back_, close_}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
    }
    buttons->addWidget(contents_);
    buttons->addWidget(back_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    back_->setEnabled(false);
    problem_ = new QLabel(this);
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("QLabel { color: #a00000; font-weight: bold; padding: 6px; }"));
    problem_->hide();
    browser_ = new QTextBrowser(this);
    // With this off the browser does not follow a click itself but only emits anchorClicked, so
    // LinkClicked decides where it leads.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    layout->addLayout(buttons);
    layout->addWidget(problem_);
    layout->addWidget(browser_);
    connect(contents_, &QPushButton::clicked, this, [this] {
        if (!html_.isEmpty()) ShowTopic(QStringLiteral("index"), true);
    });
    connect(back_, &QPushButton::clicked, this, [this] { GoBack(); });
    // Closing only hides the window, as WA_DeleteOnClose is not set: the loaded file and the
    // history are still there when it is shown again.
    connect(close_, &QPushButton::clicked, this, [this] { close(); });
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { LinkClicked(url); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { close(); });
}

// A label counts as visible only while its window is shown too, so a hidden help window gives an
// empty string.
QString HelpViewer::problem() const { return problem_->isVisible() ? problem_->text() : QString(); }

void HelpViewer::Report(const QString& text) {
    problem_->setText(text);
    problem_->setVisible(!text.isEmpty());
}

void HelpViewer::Raise() {
    show();
    raise();
    activateWindow();
}

bool HelpViewer::Load(const std::string& file) {
    std::string path = FindHelpFile(file);
    if (path.empty()) {
        loadedPath_.clear();
        html_.clear();
        current_.clear();
        history_.clear();
        browser_->clear();
        back_->setEnabled(false);
        Report(QStringLiteral("The help file %1 cannot be found. It belongs in the current folder or in "
                              "the game's help folder.")
                   .arg(QString::fromStdString(file)));
        return false;
    }
    // The same path is not read again, and current_ and history_ stay, so Back still works after
    // the game asks for another topic of the file.
    if (path != loadedPath_) {
        std::string text;
        FileError error = ReadHelpFile(path, &text);
        if (error != FileError::None) {
            loadedPath_.clear();
            html_.clear();
            current_.clear();
            history_.clear();
            browser_->clear();
            back_->setEnabled(false);
            Report(QString::fromStdString(HelpFileProblem(error, path)));
            return false;
        }
        text = WithBreakableWords(text);
        html_ = QString::fromUtf8(text.data(), qsizetype(text.size()));
        loadedPath_ = path;
        current_.clear();
        history_.clear();
    }
    // Clears the report of an earlier request; a caller with something to report must do so after
    // Load.
    Report(QString());
    return true;
}

bool HelpViewer::ShowTopic(const QString& keyword, bool remember) {
    QString topic = HelpTopicHtml(html_, keyword);
    if (topic.isEmpty()) return false;
    // Asking again for the topic shown adds nothing. Going from index to rules makes the history
    // [index]; Back takes that entry off and passes remember as false, or rules would be pushed
    // and Back would swing between the two.
    if (remember && !current_.isEmpty() && current_.compare(keyword, Qt::CaseInsensitive) != 0)
        history_.push_back(current_);
    current_ = keyword;
    browser_->setHtml(topic);
    browser_->moveCursor(QTextCursor::Start);
    browser_->verticalScrollBar()->setValue(0);
    back_->setEnabled(!history_.isEmpty());
    Raise();
    return true;
}

void HelpViewer::LinkClicked(const QUrl& url) {
    // Only links between topics of the file: nothing leaves the help window.
    if (!url.scheme().isEmpty() || !url.path().isEmpty() || !url.hasFragment()) return;
    // A link #rules has only a fragment and gets here; other.hlp#rules has a path and is dropped
    // above. An unknown keyword leaves both the topic and the report as they were.
    if (ShowTopic(url.fragment(), true)) Report(QString());
}

void HelpViewer::GoBack() {
    if (history_.isEmpty()) return;
    QString previous = history_.takeLast();
    ShowTopic(previous, false);
}

void HelpViewer::ShowIndex(const std::string& file) {
    if (!Load(file) || !ShowTopic(QStringLiteral("index"), true)) {
        // Tells the two failures apart: after a failed Load html_ is empty and its report must
        // stay, otherwise only the index topic is lacking.
        if (!html_.isEmpty()) {
            browser_->setHtml(html_);  // a file without an index topic is shown whole
            Report(QStringLiteral("The help file has no index topic."));
        }
        Raise();
    }
}

void HelpViewer::ShowKey(const std::string& file, const std::string& key) {
    if (!Load(file)) {
        Raise();
        return;
    }
    QString wanted = QString::fromStdString(key);
    // Keywords ignore letter case; the topic keeps the spelling of the request.
    if (ShowTopic(wanted, true)) return;
    // ShowTopic raises the window only when it finds its topic, so the Raise below is needed for a
    // file without an index.
    ShowTopic(QStringLiteral("index"), true);
    Report(QStringLiteral("No help topic has the keyword \"%1\".").arg(wanted));
    Raise();
}

}  // namespace platform::desktop
