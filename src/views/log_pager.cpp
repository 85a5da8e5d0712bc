// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_pager.h"

#include <QKeyEvent>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <istream>
#include <utility>

#include "log_view_text.h"
#include "widgets/theme.h"
#include "widgets/ui_wake.h"

namespace nimbrel {

namespace {

// The property of a character's format that says which of the log's characters it stands for.
constexpr int STAND_IN_PROPERTY = QTextFormat::UserProperty + 1;

// How many blocks' worth of lines may wait for a view out of sight.
constexpr std::size_t UNSEEN_BLOCKS = 4;

}  // namespace

// Marks the pager's own moves, so that the view's scroll signals they cause are not taken for
// the user's.
class LogPager::Busy {
  public:
    explicit Busy(LogPager& pager) : pager_(pager) { ++pager_.busy_; }
    ~Busy() { --pager_.busy_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

  private:
    LogPager& pager_;
};

// Marks the pager's own changes of the text: they do not count as the user's edits, and they
// go to no undo history, which would otherwise keep every block that left the view.
class LogPager::OwnEdit {
  public:
    explicit OwnEdit(LogPager& pager) : pager_(pager) {
        if (pager_.own_edits_++ == 0) pager_.view_->document()->setUndoRedoEnabled(false);
    }
    ~OwnEdit() {
        if (--pager_.own_edits_ == 0) pager_.view_->document()->setUndoRedoEnabled(true);
    }
    OwnEdit(const OwnEdit&) = delete;
    OwnEdit& operator=(const OwnEdit&) = delete;

  private:
    LogPager& pager_;
};

LogPager::LogPager(QPlainTextEdit* view, std::size_t block_bytes,
                   std::shared_ptr<ReadGate> read_gate)
    : QObject(view),
      view_(view),
      bar_(view->verticalScrollBar()),
      block_bytes_(std::max<std::size_t>(block_bytes, 1)),
      window_(block_bytes_),
      // The wake is a child of the pager and so outlives the reader, which joins its thread.
      reader_(block_bytes_, std::move(read_gate),
              [wake = new UiWake(this, [this] { finish_loading(); })] { wake->wake(); }) {
    store_.insert(0, {LogBlock{}});
    view_->installEventFilter(this);
    // Blocks are fetched once the view is done with what moved it: in the midst of its own
    // layout (a resize clamps the scroll bar) its line counts are not yet up to date.
    connect(bar_, &QScrollBar::valueChanged, this, [this] { settle_soon(); });
    // The view also scrolls without telling its scroll bar's signals, to keep the insertion
    // cursor in sight (page keys, arrow keys, typing). It tells that it scrolled instead.
    connect(view_, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int dy) {
        if (dy != 0) settle_soon();
    });
    connect(bar_, &QScrollBar::rangeChanged, this, [this] {
        if (busy_ == 0) moved();
    });
    connect(view_->document(), &QTextDocument::contentsChange, this,
            [this](int position, int /*removed*/, int added) {
                if (own_edits_ > 0) return;
                for (std::size_t i = 0; i < blocks_in_view(); ++i)
                    if (start_of(i) <= position + added && end_of(i) >= position)
                        window_.mark_edited(i);
            });
}

LogPager::~LogPager() = default;

void LogPager::settle_soon() {
    if (settle_queued_) return;
    settle_queued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            settle_queued_ = false;
            if (busy_ > 0) return;
            settle();
            moved();
        },
        Qt::QueuedConnection);
}

bool LogPager::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_) return false;
    // A new size shows more or fewer lines: the blocks and the page follow once the view has
    // laid itself out anew.
    if (event->type() == QEvent::Resize) settle_soon();
    // The keys for the text's start and end go to the start and end of the whole log.
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::MoveToStartOfDocument)) {
        show_line(0);
        view_->moveCursor(QTextCursor::Start);
        return true;
    }
    if (key->matches(QKeySequence::MoveToEndOfDocument)) {
        show_end();
        view_->moveCursor(QTextCursor::End);
        return true;
    }
    return false;
}

// ---- where things are in the view

int LogPager::end_position() const {
    return view_->document()->characterCount() - 1;
}

int LogPager::start_of(std::size_t i) const {
    return i == 0 ? 0 : starts_[i - 1].position();
}

int LogPager::end_of(std::size_t i) const {
    return i + 1 < blocks_in_view() ? starts_[i].position() : end_position();
}

std::size_t LogPager::view_block_at(int position) const {
    std::size_t i = 0;
    while (i + 1 < blocks_in_view() && starts_[i].position() <= position) ++i;
    return i;
}

int LogPager::position_of_screen_line(int line) const {
    const QTextBlock paragraph = view_->document()->findBlockByLineNumber(std::max(line, 0));
    if (!paragraph.isValid()) return end_position();
    int position = paragraph.position();
    const int within = line - paragraph.firstLineNumber();
    const QTextLayout* layout = paragraph.layout();
    if (layout != nullptr && within > 0 && within < layout->lineCount())
        position += layout->lineAt(within).textStart();
    return position;
}

int LogPager::top_position() const {
    return position_of_screen_line(bar_->value());
}

int LogPager::bottom_position() const {
    return position_of_screen_line(bar_->value() + std::max(bar_->pageStep() - 1, 0));
}

QString LogPager::range_text(int from, int to) const {
    QTextCursor range(view_->document());
    range.setPosition(from);
    range.setPosition(to, QTextCursor::KeepAnchor);
    // The raw text: toPlainText() would rewrite characters such as no-break spaces.
    return range.selectedText();
}

void LogPager::insert_view_text(QTextCursor& at, std::string_view clean) const {
    insert_view_text(at, log_view_text(clean));
}

void LogPager::insert_view_text(QTextCursor& at, const LogViewText& view) const {
    // The plain format is given each time: a cursor would take on the format of a stand-in
    // before it.
    const QTextCharFormat plain;
    qsizetype from = 0;
    for (const auto& [position, original] : view.stand_ins) {
        if (position > from) at.insertText(view.text.mid(from, position - from), plain);
        QTextCharFormat stand_in;
        stand_in.setProperty(STAND_IN_PROPERTY, static_cast<int>(original));
        stand_in.setForeground(QColor(C_MUTED));
        at.insertText(QString(view.text[position]), stand_in);
        from = position + 1;
    }
    if (from < view.text.size()) at.insertText(from == 0 ? view.text : view.text.mid(from), plain);
}

std::string LogPager::clean_range(int from, int to) const {
    std::vector<StandIn> stand_ins;
    const QString raw = range_text(from, to);
    // Each stand-in carries the character it shows; text typed beside one takes on its format,
    // so only the stand-in's own symbol is put back.
    for (QTextBlock block = view_->document()->findBlock(from);
         block.isValid() && block.position() < to; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QVariant original = fragment.charFormat().property(STAND_IN_PROPERTY);
            if (!original.isValid()) continue;
            const auto code = static_cast<char16_t>(original.toInt());
            const int first = std::max(fragment.position(), from);
            const int last = std::min(fragment.position() + fragment.length(), to);
            for (int p = first; p < last; ++p)
                if (raw[p - from] == QChar(log_stand_in(code)))
                    stand_ins.emplace_back(p - from, code);
        }
    }
    return clean_text_of_view(raw, stand_ins);
}

QTextCursor LogPager::boundary_at(int position) const {
    QTextCursor boundary(view_->document());
    boundary.setPosition(position);
    // Text typed at a boundary belongs to the block that starts there, and a line appended to
    // an empty last block lands in it.
    boundary.setKeepPositionOnInsert(true);
    return boundary;
}

LogPager::Anchor LogPager::anchor() const {
    const QTextBlock top = view_->document()->findBlockByLineNumber(bar_->value());
    return {top.position(), bar_->value() - top.firstLineNumber()};
}

bool LogPager::restore(Anchor anchor, int shift) {
    const int position = std::clamp(anchor.position + shift, 0, end_position());
    const QTextBlock top = view_->document()->findBlock(position);
    const int line = top.firstLineNumber() + anchor.line;
    bar_->setValue(line);
    return bar_->value() == line;
}

void LogPager::put_on_top(int position) {
    const QTextBlock paragraph = view_->document()->findBlock(position);
    if (auto* layout = qobject_cast<QPlainTextDocumentLayout*>(view_->document()->documentLayout()))
        layout->ensureBlockLayout(paragraph);
    int line = 0;
    if (const QTextLayout* layout = paragraph.layout(); layout && layout->lineCount() > 0)
        line = layout->lineForTextPosition(position - paragraph.position()).lineNumber();
    bar_->setValue(paragraph.firstLineNumber() + std::max(line, 0));
}

// ---- moving blocks in and out of the view

void LogPager::settle() {
    const Busy busy(*this);
    for (std::size_t round = 0; round < store_.size(); ++round) {
        const LogWindow::Step step = window_.next_to_add(
            store_.size(), view_block_at(top_position()), view_block_at(bottom_position()));
        if (step == LogWindow::Step::AddBelow) {
            load_after();
        } else if (step == LogWindow::Step::AddAbove) {
            // Should it still not keep its top, the next block waits until the view has laid
            // out this one.
            if (!load_before()) {
                settle_soon();
                break;
            }
        } else {
            break;
        }
    }
    for (;;) {
        const LogWindow::Step step =
            window_.next_to_drop(view_block_at(top_position()), view_block_at(bottom_position()),
                                 static_cast<std::size_t>(end_position()));
        if (step == LogWindow::Step::DropBelow)
            drop_bottom();
        else if (step == LogWindow::Step::DropAbove)
            drop_top();
        else
            break;
    }
}

bool LogPager::load_before() {
    const Anchor top = anchor();
    const int before = end_position();
    {
        const OwnEdit edit(*this);
        QTextCursor at_start(view_->document());
        insert_view_text(at_start, packer_.unpack(store_[window_.first() - 1]));
    }
    const int length = end_position() - before;
    // A boundary at the very start kept its place; it belongs after the new text.
    for (QTextCursor& start : starts_)
        if (start.position() < length) start.setPosition(length);
    starts_.insert(starts_.begin(), boundary_at(length));
    window_.added_above();
    return restore(top, length);
}

void LogPager::load_after() {
    const Anchor top = anchor();
    const int end = end_position();
    {
        const OwnEdit edit(*this);
        QTextCursor at_end(view_->document());
        at_end.movePosition(QTextCursor::End);
        insert_view_text(at_end, packer_.unpack(store_[window_.end()]));
    }
    starts_.push_back(boundary_at(end));
    window_.added_below();
    restore(top, 0);
}

void LogPager::write_back(std::size_t i) {
    if (!window_.edited(i)) return;
    store_[window_.first() + i] = packer_.pack(clean_range(start_of(i), end_of(i)));
    window_.packed_anew(i);
}

void LogPager::drop_top() {
    const Anchor top = anchor();
    write_back(0);
    const int end = end_of(0);
    {
        const OwnEdit edit(*this);
        QTextCursor block(view_->document());
        block.setPosition(end, QTextCursor::KeepAnchor);
        block.removeSelectedText();
    }
    starts_.erase(starts_.begin());
    window_.dropped_above();
    restore(top, -end);
}

void LogPager::drop_bottom() {
    const Anchor top = anchor();
    const std::size_t last = blocks_in_view() - 1;
    write_back(last);
    {
        const OwnEdit edit(*this);
        QTextCursor block(view_->document());
        block.setPosition(start_of(last));
        block.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        block.removeSelectedText();
    }
    starts_.pop_back();
    window_.dropped_below();
    restore(top, 0);
}

void LogPager::show_only(std::size_t block) {
    for (std::size_t i = 0; i < blocks_in_view(); ++i) write_back(i);
    starts_.clear();
    window_.show_only(block);
    const OwnEdit edit(*this);
    const LogViewText text = log_view_text(packer_.unpack(store_[block]));
    if (text.stand_ins.empty()) {
        view_->setPlainText(text.text);
        return;
    }
    view_->clear();
    QTextCursor at_start(view_->document());
    insert_view_text(at_start, text);
}

void LogPager::seal_last() {
    const std::size_t last = blocks_in_view() - 1;
    store_[window_.end() - 1] = packer_.pack(clean_range(start_of(last), end_position()));
    window_.packed_anew(last);
    store_.insert(window_.end(), {LogBlock{}});
    starts_.push_back(boundary_at(end_position()));
    window_.added_below();
}

void LogPager::prepend(std::vector<LogBlock> blocks) {
    const std::size_t count = blocks.size();
    store_.insert(0, std::move(blocks));
    window_.blocks_put_before(count);
}

void LogPager::moved() {
    if (on_moved) on_moved();
}

// ---- what the tab asks

void LogPager::load(const std::filesystem::path& path) {
    std::optional<LogFileStart> start = open_log_file(path, block_bytes_);
    if (!start) return;
    const Busy busy(*this);
    reader_.stop();
    store_.clear();
    store_.insert(0, {packer_.pack(start->tail)});
    show_only(0);
    if (!window_.holds_whole(start->head_bytes)) {
        reader_.start(std::move(start->file), start->head_bytes);
    } else if (start->head_bytes > 0) {
        // A log the view may hold whole is read and shown whole at once: a few milliseconds.
        const std::atomic<bool> never{false};
        if (std::optional<std::vector<LogBlock>> head =
                pack_log_head(*start->file, start->head_bytes, block_bytes_, never)) {
            prepend(std::move(*head));
            while (window_.first() > 0) load_before();
        }
    }
    show_end();
}

bool LogPager::out_of_sight() const {
    // As the window would show it: a window not shown yet, or in the tray, counts as in sight.
    return !view_->isVisibleTo(view_->window());
}

void LogPager::append_line(const QString& line) {
    unseen_ += line;
    // A few blocks' worth at most: a program left for days on another tab keeps its log packed.
    if (out_of_sight() && static_cast<std::size_t>(unseen_.size()) < UNSEEN_BLOCKS * block_bytes_)
        return;
    catch_up();
}

void LogPager::catch_up() {
    if (unseen_.isEmpty()) return;
    const QString unseen = std::exchange(unseen_, {});
    {
        const Busy busy(*this);
        if (window_.end() < store_.size()) show_only(store_.size() - 1);
        // In pieces that each end with the line that fills the last block, as lines put in one
        // by one end it.
        qsizetype from = 0;
        while (from < unseen.size()) {
            const auto held =
                static_cast<std::size_t>(end_position() - start_of(blocks_in_view() - 1));
            const auto room =
                static_cast<qsizetype>(block_bytes_ - std::min(held, block_bytes_ - 1));
            const qsizetype line_end = unseen.indexOf(QChar('\n'), from + room - 1);
            const qsizetype to = line_end < 0 ? unseen.size() : line_end + 1;
            put_at_end(unseen.mid(from, to - from));
            from = to;
        }
    }
    show_end();
}

void LogPager::put_at_end(const QString& lines) {
    {
        const OwnEdit edit(*this);
        QTextCursor at_end(view_->document());
        at_end.movePosition(QTextCursor::End);
        insert_view_text(at_end, lines.toStdString());
    }
    window_.mark_edited(blocks_in_view() - 1);
    LogBlock& last = store_[window_.end() - 1];
    last.lines += static_cast<std::size_t>(lines.count(QChar('\n')));
    last.bytes += static_cast<std::size_t>(lines.size());
    if (static_cast<std::size_t>(end_position() - start_of(blocks_in_view() - 1)) >= block_bytes_)
        seal_last();
}

void LogPager::clear() {
    // An export asked for while the file was still being read gets the log as it was.
    complete_waiting();
    unseen_.clear();
    {
        const Busy busy(*this);
        reader_.stop();
        store_.clear();
        store_.insert(0, {LogBlock{}});
        starts_.clear();
        window_.show_only(0);
        const OwnEdit edit(*this);
        view_->clear();
    }
    moved();
}

void LogPager::when_whole(std::function<void()> then) {
    // Behind any call still waiting, so that they run in the order asked for.
    if (!loading() && waiting_.empty()) return then();
    waiting_.push_back(std::move(then));
}

void LogPager::complete_waiting() {
    if (waiting_.empty()) return;
    finish_loading();
    run_waiting();
}

void LogPager::run_waiting_soon() {
    // Once the work under way is done: a call may log, and so change the view, which must not
    // happen in the midst of putting blocks into it.
    if (!waiting_.empty())
        QMetaObject::invokeMethod(
            this, [this] { run_waiting(); }, Qt::QueuedConnection);
}

void LogPager::run_waiting() {
    for (auto& then : std::exchange(waiting_, {})) then();
}

std::string LogPager::clean_text() {
    finish_loading();
    std::string text;
    text.reserve(store_.total_bytes() + store_.total_bytes() / 8);
    // A block in the view is read from it only when the user changed it; the others are as
    // they were packed, whatever the view does to show them.
    for (std::size_t k = 0; k < store_.size(); ++k) {
        const std::size_t in_view = k - std::min(k, window_.first());
        text += window_.changed_in_view(k) ? clean_range(start_of(in_view), end_of(in_view))
                                           : packer_.unpack(store_[k]);
    }
    return text + unseen_.toStdString();
}

std::size_t LogPager::top_line() const {
    const int position = top_position();
    const std::size_t i = view_block_at(position);
    const QString before = range_text(start_of(i), position);
    const auto within = static_cast<std::size_t>(before.count(QChar::ParagraphSeparator) +
                                                 before.count(QChar::LineSeparator));
    return store_.lines_before(window_.first() + i) + within;
}

bool LogPager::at_end() const {
    return window_.end() == store_.size() && bar_->value() == bar_->maximum();
}

void LogPager::show_line(std::size_t line) {
    catch_up();
    {
        const Busy busy(*this);
        const std::size_t block = store_.block_of_line(line);
        if (!window_.holds(block)) show_only(block);
        const std::size_t i = block - window_.first();
        const int start = start_of(i);
        const QString text = range_text(start, end_of(i));
        std::size_t skip = line - std::min(line, store_.lines_before(block));
        qsizetype at = 0;
        for (; skip > 0 && at < text.size(); ++at)
            if (text[at] == QChar::ParagraphSeparator || text[at] == QChar::LineSeparator) --skip;
        const int position = start + static_cast<int>(at);
        // Blocks that come into the view above the line move it; the cursor moves with it. The
        // line can reach the top only once the blocks below it are in too.
        QTextCursor target(view_->document());
        target.setPosition(position);
        for (int round = 0; round < 8; ++round) {
            put_on_top(target.position());
            settle();
            if (top_position() == target.position()) break;
        }
    }
    moved();
}

void LogPager::show_end() {
    catch_up();
    {
        const Busy busy(*this);
        if (window_.end() < store_.size()) show_only(store_.size() - 1);
        bar_->setValue(bar_->maximum());
        settle();
        bar_->setValue(bar_->maximum());
    }
    moved();
}

// ---- reading the file's earlier blocks

void LogPager::finish_loading() {
    if (!reader_.running()) return;
    if (std::optional<std::vector<LogBlock>> head = reader_.finish(); head && !head->empty()) {
        prepend(std::move(*head));
        settle();
        moved();
    }
    run_waiting_soon();
}

}  // namespace nimbrel
