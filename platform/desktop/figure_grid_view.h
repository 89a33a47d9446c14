#pragma once

#include <QListView>
#include <QStandardItemModel>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace platform::desktop {

class QtBackend;

// A "FIGUREGRID" control as a list of icons: each figure's silhouette drawn from its
// outlines at the screen's own pixel density, its lines of text under it. The model stays
// the truth: the arrows, Home and End go to the dialog as keys and the selection it keeps
// is shown; a click (press and release on one item) chooses it.
class FigureGridView : public QListView {
public:
    FigureGridView(QtBackend* backend, HWND hctl, int factor, QWidget* parent);
    void Refresh();  // the model changed

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QPixmap Thumbnail(int index) const;
    void PlaceGrid();

    QtBackend* backend_;
    HWND hctl_;
    int factor_;
    QStandardItemModel model_;
    std::vector<std::string> texts_;
    int pressed_ = -1;  // the item a left press went down on
};

}  // namespace platform::desktop
