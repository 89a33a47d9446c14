// The help engine: a window with our help file (HTML) in a text browser. A topic is an
// anchor <a name="KEYWORD"> and runs to the next <hr> (or the end of the file); the
// index is the topic "index" (see data/help/quiltora.hlp). Each topic is shown on its
// own, as a help window shows one topic at a time; links "#KEYWORD" lead to other topics.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>

class QTextBrowser;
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

class HelpViewer : public QWidget {
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows the index, or the topic with this keyword, of the named file; a file that
    // cannot be read or a keyword no topic has is reported in the window.
    void ShowIndex(const std::string& file);
    void ShowKey(const std::string& file, const std::string& key);

    QTextBrowser* browser() const { return browser_; }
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
    void Raise();

    QTextBrowser* browser_;
    QLabel* problem_;
    QPushButton* contents_;
    QPushButton* back_;
    QPushButton* close_;
    std::string loadedPath_;
    QString html_;
    QString current_;
    QStringList history_;
};

}  // namespace platform::desktop
