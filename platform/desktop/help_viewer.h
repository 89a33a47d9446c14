// The help engine: a window with our help file (HTML) in a text browser. A topic is an
// anchor <a name="KEYWORD">; the index is the topic "index" (see data/help/quiltora.hlp).
#pragma once

#include <QString>
#include <QWidget>
#include <string>

class QTextBrowser;
class QLabel;

namespace platform::desktop {

// Where a help file named by the game is found: as given (the current folder), then in
// the data folder's help/. Empty when it is in neither.
std::string FindHelpFile(const std::string& name);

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

private:
    bool Load(const std::string& file);
    void ShowTopic(const QString& anchor);
    void Report(const QString& text);

    QTextBrowser* browser_;
    QLabel* problem_;
    std::string loadedPath_;
    QString html_;
};

}  // namespace platform::desktop
