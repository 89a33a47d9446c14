/*
 * Finds a help file, cuts single topics out of its HTML and shows them one at a time in a window
 * with a Back history. ShowIndex and ShowKey first call Load, which fills html_ and sets the
 * browser's image folder, then ShowTopic, which cuts the topic from html_ and hands it to the
 * browser. While the browser lays a topic out it asks loadResource for images, and a refusal there
 * comes back through ReportNotice to the label above the text. Load must succeed before a topic
 * can be found, since each failure in it empties html_.
 */
#include "platform/desktop/help_viewer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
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
#include "platform/file_access.h"
#include "platform/help_file.h"

namespace platform::desktop {

namespace {

// Matches an anchor in any letter case and captures its keyword as group 1. The name must be the
// first attribute and stand in double quotes: <a name="index"> matches, <a href="#x" name="index">
// does not.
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
    // A name with a slash is taken as a path and is not tried again below the help folder; only a
    // bare file name is.
    if (name.find('/') != std::string::npos) return {};
    return FindDataFile("help/" + name);
}

QString HelpTopicHtml(const QString& html, const QString& keyword) {
    for (auto it = AnchorPattern().globalMatch(html); it.hasNext();) {
        QRegularExpressionMatch m = it.next();
        if (m.captured(1).compare(keyword, Qt::CaseInsensitive) != 0) continue;
        qsizetype start = m.capturedStart(0);
        // Both searches start after the anchor tag and give -1 when nothing is found.
        qsizetype end = html.indexOf(QStringLiteral("<hr"), m.capturedEnd(0), Qt::CaseInsensitive);
        qsizetype bodyEnd = html.indexOf(QStringLiteral("</body"), m.capturedEnd(0), Qt::CaseInsensitive);
        // The nearer end wins. With <hr at 120 and </body at 90 the topic stops at 90; with <hr at
        // 40 it stops at 40; with neither, end stays -1 and the next line takes the rest of the
        // text.
        if (end < 0 || (bodyEnd >= 0 && bodyEnd < end)) end = bodyEnd;
        if (end < 0) end = html.size();
        // The wrapper makes the result of a match non-empty even for a topic without text, so
        // ShowTopic can read an empty string as "no such keyword".
        return QStringLiteral("<html><body>") + html.mid(start, end - start) + QStringLiteral("</body></html>");
    }
    return {};
}

// Keeps the folder with its links resolved, because loadResource compares it with image paths
// resolved the same way. If it cannot be resolved, folder_ becomes empty and every resource is
// refused.
void HelpBrowser::setFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::path canonical = folder.empty() ? std::filesystem::path() : std::filesystem::canonical(folder, ec);
    folder_ = ec ? std::string() : canonical.string();
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    // A resource not loaded is still answered (an empty one): the text layout would look
    // for it itself otherwise, in any file the name names, a FIFO included, or decode a
    // data: address of any size.
    auto refuse = [&] {
        // The name is recorded before the callback runs, as ReportNotice builds its text from this
        // list.
        refused_ << name.toString();
        if (onRefused_) onRefused_();
        if (type == QTextDocument::ImageResource) {
            QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
            blank.fill(Qt::transparent);
            return QVariant(blank);
        }
        return QVariant(type == QTextDocument::StyleSheetResource ? QVariant(QString()) : QVariant(QByteArray()));
    };
    if (type != QTextDocument::ImageResource || folder_.empty()) return refuse();
    if (!name.scheme().isEmpty() && name.scheme() != QStringLiteral("file")) return refuse();
    if (name.hasQuery() || name.path().isEmpty()) return refuse();
    std::filesystem::path wanted(name.path().toStdString());
    if (wanted.is_relative()) wanted = std::filesystem::path(folder_) / wanted;
    // Where the name leads once every link is followed, which must be in the folder; the
    // kind of file is read without opening it.
    std::error_code ec;
    std::filesystem::path file = std::filesystem::canonical(wanted, ec);
    if (ec) return refuse();
    std::filesystem::path rel = file.lexically_relative(folder_);
    // The first component of the relative path tells whether the file lies inside. For folder /h,
    // /h/pic/a.png gives pic/a.png and passes, while /x/a.png gives ../x/a.png and is refused.
    if (rel.empty() || *rel.begin() == "..") return refuse();
    if (!std::filesystem::is_regular_file(file, ec) || ec) return refuse();
    std::string bytes;
    if (ReadRegularFile(file.string(), size_t(kMaxHelpImageBytes), &bytes) != FileError::None) return refuse();
    QByteArray data(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    // The limit is in megabytes: 4 bytes a pixel * 1024 * 1024 is 4 MB, plus 1 makes 5. It is a
    // static setting in Qt, so it holds for other image readers of the program too.
    reader.setAllocationLimit(int(4ll * kMaxHelpImageSide * kMaxHelpImageSide / (1024 * 1024)) + 1);
    // The size in the file's header, read before any pixel is.
    QSize size = reader.size();
    // A format that does not tell its size before decoding gives an invalid one and is refused as
    // well.
    if (!size.isValid() || size.width() > kMaxHelpImageSide || size.height() > kMaxHelpImageSide) return refuse();
    QImage image = reader.read();
    if (image.isNull()) return refuse();
    return QVariant(image);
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
        // Focus by Tab only: a click on a button leaves the keyboard with the text, so scrolling
        // keys go on working.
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
    browser_ = new HelpBrowser(this);
    browser_->setOnRefused([this] { ReportNotice(); });
    // With this off the browser does not follow links itself, but still emits anchorClicked, which
    // leads to LinkClicked and so into the history.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    layout->addLayout(buttons);
    layout->addWidget(problem_);
    layout->addWidget(browser_);
    connect(contents_, &QPushButton::clicked, this, [this] {
        if (!html_.isEmpty()) ShowTopic(QStringLiteral("index"), true);
    });
    connect(back_, &QPushButton::clicked, this, [this] { GoBack(); });
    connect(close_, &QPushButton::clicked, this, [this] { close(); });
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { LinkClicked(url); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { close(); });
}

// isVisible() is also false while the window itself is not shown, so a report set earlier reads as
// empty until then.
QString HelpViewer::problem() const { return problem_->isVisible() ? problem_->text() : QString(); }

void HelpViewer::Report(const QString& text) {
    problem_->setText(text);
    problem_->setVisible(!text.isEmpty());
}

// Rebuilds the whole line and replaces whatever Report showed before, hiding the label when there
// is nothing to say. A caller with a message of its own must therefore call Report after this.
void HelpViewer::ReportNotice() {
    QStringList parts;
    if (!notice_.isEmpty()) parts << notice_;
    const QStringList& refused = browser_->refused();
    if (!refused.isEmpty())
        parts << QStringLiteral("Images that are not regular files in the help folder are not shown (%1).")
                     .arg(refused.first().left(80) + (refused.size() > 1 ? QStringLiteral(" and others") : QString()));
    Report(parts.join(QLatin1Char(' ')));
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
        notice_.clear();
        current_.clear();
        history_.clear();
        browser_->setFolder(std::string());
        browser_->clear();
        back_->setEnabled(false);
        Report(QStringLiteral("The help file %1 cannot be found. It belongs in the current folder or in "
                              "the game's help folder.")
                   .arg(QString::fromStdString(file)));
        return false;
    }
    // The same path again skips the reading and keeps the current topic and the history, so a new
    // request can still be undone with Back.
    if (path != loadedPath_) {
        std::string text;
        FileError error = ReadHelpFile(path, &text);
        if (error != FileError::None) {
            loadedPath_.clear();
            html_.clear();
            notice_.clear();
            current_.clear();
            history_.clear();
            browser_->setFolder(std::string());
            browser_->clear();
            back_->setEnabled(false);
            Report(QString::fromStdString(HelpFileProblem(error, path)));
            return false;
        }
        // Markup beyond what our help uses is simplified before the text layout sees it:
        // its time and memory grow far faster than the file (nested tables, spans).
        HelpSimplification simplified;
        text = WithBreakableWords(SimplifiedHelpMarkup(text, &simplified));
        html_ = QString::fromUtf8(text.data(), qsizetype(text.size()));
        notice_ = QString::fromStdString(HelpSimplificationNotice(simplified));
        loadedPath_ = path;
        std::error_code ec;
        // Made absolute first: a bare name such as a.hlp has an empty parent path, and an empty
        // folder would mean that no image is loaded.
        browser_->setFolder(std::filesystem::absolute(path, ec).parent_path().string());
        current_.clear();
        history_.clear();
    }
    browser_->clearRefused();
    ReportNotice();
    return true;
}

// Without a match it returns false before touching anything, so the topic on the screen, the
// history and the report stay as they were.
bool HelpViewer::ShowTopic(const QString& keyword, bool remember) {
    QString topic = HelpTopicHtml(html_, keyword);
    if (topic.isEmpty()) return false;
    // Going from index to stars puts index in the history; asking for stars again, or for STARS,
    // adds nothing.
    if (remember && !current_.isEmpty() && current_.compare(keyword, Qt::CaseInsensitive) != 0)
        history_.push_back(current_);
    current_ = keyword;
    // Cleared before setHtml, since laying out the new topic may already add refusals that belong
    // to it.
    browser_->clearRefused();
    browser_->setHtml(topic);
    ReportNotice();
    browser_->moveCursor(QTextCursor::Start);
    browser_->verticalScrollBar()->setValue(0);
    back_->setEnabled(!history_.isEmpty());
    Raise();
    return true;
}

void HelpViewer::LinkClicked(const QUrl& url) {
    // Only links between topics of the file: nothing leaves the help window.
    if (!url.scheme().isEmpty() || !url.path().isEmpty() || !url.hasFragment()) return;
    // A link to an unknown keyword leaves the present topic standing.
    ShowTopic(url.fragment(), true);
}

void HelpViewer::GoBack() {
    if (history_.isEmpty()) return;
    // Taken off before ShowTopic runs, so that the Back button is enabled or disabled by what
    // remains. Passing false keeps the topic being left out of the history; otherwise Back would
    // swing between two topics.
    QString previous = history_.takeLast();
    ShowTopic(previous, false);
}

void HelpViewer::ShowIndex(const std::string& file) {
    if (!Load(file) || !ShowTopic(QStringLiteral("index"), true)) {
        // html_ is empty when Load failed, and its report then stays. Otherwise only the index is
        // lacking.
        if (!html_.isEmpty()) {
            browser_->clearRefused();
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
    // The index stands in for the unknown topic. The report must follow it, because ShowTopic ends
    // up in ReportNotice, which would wipe the message.
    ShowTopic(QStringLiteral("index"), true);
    Report(QStringLiteral("No help topic has the keyword \"%1\".").arg(wanted));
    // Needed when the file has no index either, as ShowTopic raises the window only on success.
    Raise();
}

}  // namespace platform::desktop
