// The help engine: a window with our help file (HTML) in a text browser. A topic is an
// anchor <a name="KEYWORD"> and runs to the next <hr> (or the end of the file); the
// index is the topic "index" (see data/help/quiltora.hlp). Each topic is shown on its
// own, as a help window shows one topic at a time; links "#KEYWORD" lead to other topics.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextBrowser>
#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class QPushButton;
class QUrl;

namespace platform::desktop {

// Where a help file named by the game is found: as given (the current folder), then in
// the data folder's help/. Empty when it is in neither.
std::string FindHelpFile(const std::string& name);

// The HTML of one topic of a help file: from its anchor <a name="KEYWORD"> (letter case
// ignored) to the next <hr> or the end of the body. Empty when no topic has the keyword.
QString HelpTopicHtml(const QString& html, const QString& keyword);

// An image the help file names is read only from a regular file in the help file's own
// folder, of no more than these; anything else (another folder, a FIFO, a device, a data:
// or network address, a style sheet) is not loaded, and shows as nothing.
constexpr qint64 kMaxHelpImageBytes = 256 * 1024;
constexpr int kMaxHelpImageSide = 1024;

// The text browser of the help window: its resources come only from the help folder
// (see above), never from wherever the text layout would look for them itself.
class HelpBrowser : public QTextBrowser {
public:
    explicit HelpBrowser(QWidget* parent = nullptr) : QTextBrowser(parent) {}
    // The folder of the help file shown ("" when none: nothing is loaded).
    void setFolder(const std::string& folder);
    QVariant loadResource(int type, const QUrl& name) override;
    // The names asked for and not loaded since the last clearRefused(); told to `onRefused`.
    const QStringList& refused() const { return refused_; }
    void clearRefused() { refused_.clear(); }
    void setOnRefused(std::function<void()> f) { onRefused_ = std::move(f); }

private:
    std::string folder_;
    QStringList refused_;
    std::function<void()> onRefused_;
};

class HelpViewer : public QWidget {
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows the index, or the topic with this keyword, of the named file; a file that
    // cannot be read or a keyword no topic has is reported in the window.
    void ShowIndex(const std::string& file);
    void ShowKey(const std::string& file, const std::string& key);

    HelpBrowser* browser() const { return browser_; }
    // The report line above the text ("" when all is well).
    QString problem() const;
    // The keyword of the topic shown ("" when none).
    QString topic() const { return current_; }
    QPushButton* contentsButton() const { return contents_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* closeButton() const { return close_; }

private:
    bool Load(const std::string& file);
    // Shows a topic; a topic left for another is remembered for Back.
    bool ShowTopic(const QString& keyword, bool remember);
    void LinkClicked(const QUrl& url);
    void GoBack();
    void Report(const QString& text);
    // What is said of the file shown, when all else is well: what of its markup was
    // simplified, which images were not loaded.
    void ReportNotice();
    void Raise();

    HelpBrowser* browser_;
    QLabel* problem_;
    QPushButton* contents_;
    QPushButton* back_;
    QPushButton* close_;
    std::string loadedPath_;
    QString html_;
    QString notice_;  // of the markup simplified
    QString current_;
    QStringList history_;
};

}  // namespace platform::desktop
