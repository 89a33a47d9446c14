#include "platform/desktop/figure_grid_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include "platform/desktop/qt_backend.h"
#include "platform/desktop/qt_text.h"
#include "platform/figure_grid.h"
#include "platform/input.h"

namespace platform::desktop {

FigureGridView::FigureGridView(QtBackend* backend, HWND hctl, int factor, QWidget* parent)
    : QListView(parent), backend_(backend), hctl_(hctl), factor_(factor < 1 ? 1 : factor) {
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);  // the columns stay as the dialog counts them
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setModel(&model_);
    setAccessibleName(QStringLiteral("Figures"));
    Refresh();
}

QPixmap FigureGridView::Thumbnail(int index) const {
    const GridModel* g = GridOf(hctl_);
    const qreal dpr = devicePixelRatioF();
    const QSize size(g->thumbWidth * factor_, g->thumbHeight * factor_);
    QPixmap pm(QSize(int(size.width() * dpr + 0.5), int(size.height() * dpr + 0.5)));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(qreal(size.width()) / g->frameWidth, qreal(size.height()) / g->frameHeight);
    // One path for the whole figure: pieces that share an edge show no seam between them.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const auto& outline : g->items[index].outlines) {
        QPolygonF poly;
        for (const POINT& pt : outline) poly << QPointF(pt.x, pt.y);
        path.addPolygon(poly);
        path.closeSubpath();
    }
    p.fillPath(path, palette().color(QPalette::Text));
    return pm;
}

void FigureGridView::PlaceGrid() {
    const GridModel* g = GridOf(hctl_);
    if (!g) return;
    const int lines = 4;
    // The view lays a row out inside its margins: a little less than a share of the width.
    const int cellWidth = (viewport()->width() - 2 * spacing() - 4) / g->columns;
    const int cellHeight = g->thumbHeight * factor_ + lines * fontMetrics().lineSpacing() + 8 * factor_;
    setIconSize(QSize(g->thumbWidth * factor_, g->thumbHeight * factor_));
    setGridSize(QSize(cellWidth, cellHeight));
}

void FigureGridView::Refresh() {
    const GridModel* g = GridOf(hctl_);
    if (!g) return;
    if (int(texts_.size()) != int(g->items.size())) {
        model_.clear();
        texts_.clear();
        for (int i = 0; i < int(g->items.size()); i++) {
            auto* item = new QStandardItem(QIcon(Thumbnail(i)), Q(g->items[i].text));
            item->setEditable(false);
            item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
            model_.appendRow(item);
            texts_.push_back(g->items[i].text);
        }
        PlaceGrid();
    }
    for (int i = 0; i < int(g->items.size()); i++) {
        if (texts_[i] == g->items[i].text) continue;
        texts_[i] = g->items[i].text;
        model_.item(i)->setText(Q(texts_[i]));
    }
    const QModelIndex want = g->selection >= 0 ? model_.index(g->selection, 0) : QModelIndex();
    if (want != currentIndex()) {
        selectionModel()->setCurrentIndex(want, QItemSelectionModel::ClearAndSelect);
        if (want.isValid()) scrollTo(want);
    }
}

void FigureGridView::keyPressEvent(QKeyEvent* e) {
    UINT vk = 0;
    switch (e->key()) {
        case Qt::Key_Left: vk = VK_LEFT; break;
        case Qt::Key_Right: vk = VK_RIGHT; break;
        case Qt::Key_Up: vk = VK_UP; break;
        case Qt::Key_Down: vk = VK_DOWN; break;
        case Qt::Key_Home: vk = VK_HOME; break;
        case Qt::Key_End: vk = VK_END; break;
        default:
            // Enter and Esc belong to the dialog; the view's own keys (typing to search,
            // paging) would move a selection the dialog does not know of.
            e->ignore();
            return;
    }
    backend_->Posted(PostKeyInput(vk));
}

// A click is a press and a release on the same item; neither moves the view's own selection,
// so what it shows is always what the dialog keeps.
void FigureGridView::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    pressed_ = e->button() == Qt::LeftButton ? indexAt(e->position().toPoint()).row() : -1;
    e->accept();
}

void FigureGridView::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

void FigureGridView::mouseReleaseEvent(QMouseEvent* e) {
    const int row = e->button() == Qt::LeftButton ? indexAt(e->position().toPoint()).row() : -1;
    const int pressed = pressed_;
    pressed_ = -1;
    e->accept();
    if (row >= 0 && row == pressed) backend_->Posted(ChooseGridItemFromUser(hctl_, row));
}

void FigureGridView::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }  // its first click chose

void FigureGridView::resizeEvent(QResizeEvent* e) {
    QListView::resizeEvent(e);
    PlaceGrid();
}

}  // namespace platform::desktop
