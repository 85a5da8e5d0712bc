// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs_tab.h"

#include <QEvent>
#include <QGridLayout>
#include <QScrollBar>
#include <algorithm>
#include <limits>

#include "log_pager.h"
#include "widgets/console_text_view.h"
#include "widgets/controls.h"
#include "widgets/qt_text.h"

namespace nimbrel {

LogsTab::LogsTab(QWidget* parent, std::size_t block_bytes, std::shared_ptr<ReadGate> read_gate)
    : QFrame(parent) {
    QGridLayout* grid = page_grid(this);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);

    log_text_ = new ConsoleTextView(this);
    log_text_->setObjectName("log_text");
    log_text_->setAccessibleName("Logs");
    grid->addWidget(log_text_, 0, 0);

    // The view's own scroll bar spans only the blocks it holds; this one, in its place, spans
    // the whole log.
    log_scroll_ = new QScrollBar(Qt::Vertical);
    log_scroll_->setObjectName("log_scroll");
    log_scroll_->setAccessibleName("Log position");
    log_text_->set_outer_scroll_bar(log_scroll_);

    pager_ = new LogPager(log_text_, block_bytes, std::move(read_gate));
    pager_->on_moved = [this] { follow_view(); };
    // A copy gives the log's own characters where the view shows stand-ins, as the export does.
    log_text_->set_copied_text(
        [this](int from, int to) { return qtext(pager_->clean_range(from, to)); });
    connect(log_scroll_, &QScrollBar::actionTriggered, this,
            [this](int action) { scroll_bar_action(action); });
    connect(log_scroll_, &QScrollBar::sliderReleased, this, [this] { follow_view(); });
}

void LogsTab::load_file(const std::filesystem::path& path) {
    pager_->load(path);
}

void LogsTab::append_line(const QString& line) {
    pager_->append_line(line);
}

bool LogsTab::event(QEvent* event) {
    // Sent also when the window is not shown yet: the tab is then what it would show.
    if (event->type() == QEvent::ShowToParent) pager_->catch_up();
    return QFrame::event(event);
}

void LogsTab::clear() {
    pager_->clear();
}

std::string LogsTab::text() {
    return pager_->clean_text();
}

void LogsTab::follow_view() {
    const int page = std::max(log_text_->verticalScrollBar()->pageStep(), 1);
    // One more line than line ends: the last line, ended or not.
    const std::size_t lines = pager_->total_lines() + 1;
    const auto most = static_cast<std::size_t>(std::numeric_limits<int>::max());
    const auto maximum = static_cast<int>(std::min(
        lines > static_cast<std::size_t>(page) ? lines - static_cast<std::size_t>(page) : 0, most));
    log_scroll_->setRange(0, maximum);
    log_scroll_->setPageStep(page);
    // While the user drags the handle, it stays under the pointer.
    if (log_scroll_->isSliderDown()) return;
    const std::size_t top =
        pager_->at_end() ? static_cast<std::size_t>(maximum) : std::min(pager_->top_line(), most);
    log_scroll_->setValue(std::min(static_cast<int>(top), maximum));
}

void LogsTab::scroll_bar_action(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
        case QAbstractSlider::SliderSingleStepSub:
        case QAbstractSlider::SliderPageStepAdd:
        case QAbstractSlider::SliderPageStepSub:
            log_text_->verticalScrollBar()->triggerAction(
                static_cast<QAbstractSlider::SliderAction>(action));
            // The view fetches its blocks a moment later; the bar shows the step at once.
            follow_view();
            break;
        case QAbstractSlider::SliderToMinimum:
            pager_->show_line(0);
            break;
        case QAbstractSlider::SliderToMaximum:
            pager_->show_end();
            break;
        case QAbstractSlider::SliderMove:
            if (log_scroll_->sliderPosition() >= log_scroll_->maximum())
                pager_->show_end();
            else
                pager_->show_line(static_cast<std::size_t>(log_scroll_->sliderPosition()));
            break;
        default:
            break;
    }
}

}  // namespace nimbrel
