// SPDX-License-Identifier: GPL-3.0-or-later
#include "about_box.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocumentFragment>

#include "foundation/program_version.h"
#include "widgets/controls.h"
#include "widgets/theme.h"

namespace nimbrel {

namespace {

// Builds the About box: a title, one rich-text label with the credits, and a Close button.
// about_text composes the whole HTML from fixed text and what is known of the alert server, with
// link making the anchors. The constructor and show_alert_server both go through it, so new facts
// about the server replace the entire text. Clicked links leave the box as the link_activated
// signal.
QString link(const QString& url, const QString& text) {
    // One arg call with three values fills the markers in a single pass, so a percent sequence
    // such as "%20" or "%2" in the address is not taken for a marker. Chained calls would lose
    // that.
    return QString("<a href=\"%1\" style=\"color:%2\">%3</a>")
        .arg(url.toHtmlEscaped(), C_ACCENT, text.toHtmlEscaped());
}

// The program's own text, so rich text is safe here; what the alert server says of itself is
// escaped, and only an https address of its becomes a link.
QString about_text(const AlertServerCredit& server) {
    // Stays empty while the operator is unknown, and the sentence then closes right after the
    // address. With an operator named A it adds ", run by A", followed by the privacy link if
    // there is one. A notice without an operator's name is not shown.
    QString run_by;
    if (!server.operator_name.isEmpty()) {
        run_by = QString(", run by %1").arg(server.operator_name.toHtmlEscaped());
        if (server.privacy_notice.startsWith("https://"))
            run_by += QString(" (%1)").arg(link(server.privacy_notice, "privacy notice"));
    }
    const QString address = server.address.startsWith("https://")
                                ? link(server.address, server.address)
                                : server.address.toHtmlEscaped();
    // Each of the three templates numbers its markers from %1 and is filled on its own before they
    // are joined, so a new marker only has to fit its own list of values.
    return QString(
               "<p>Keeps watch of the weather at chosen places and of the earthquakes "
               "worldwide.</p>"
               "<p>Free software under the %1, version 3 or (at your option) any later "
               "version. It comes with no warranty.</p>"
               "<p>Weather data by %2, licensed under %3.<br>"
               "Earthquake data by the %4 Earthquake Hazards Program, in the public "
               "domain.<br>"
               "Map outlines from %5, in the public domain.</p>")
               .arg(link("https://www.gnu.org/licenses/gpl-3.0.html", "GNU General Public License"),
                    link("https://open-meteo.com/", "Open-Meteo"),
                    link("https://creativecommons.org/licenses/by/4.0/", "CC BY 4.0"),
                    link("https://earthquake.usgs.gov/", "U.S. Geological Survey"),
                    link("https://www.naturalearthdata.com/", "Natural Earth")) +
           QString(
               "<p>Official warnings in the US by the %1. Elsewhere, the official warnings of "
               "each country's issuers, gathered by the public alert server %2%3; each warning "
               "is its issuer's, named beside it.<br>"
               "Countries' land from %4 (1:50m), by way of world-atlas (ISC licence) and "
               "i18n-iso-countries (MIT licence).</p>")
               .arg(link("https://www.weather.gov/", "National Weather Service"), address, run_by,
                    link("https://www.naturalearthdata.com/", "Natural Earth")) +
           QString("<p>%1</p>").arg(link(PROJECT_URL, PROJECT_URL));
}

}  // namespace

AboutBox::AboutBox(QWidget* owner, const AlertServerCredit& server) : QDialog(owner) {
    set_up_secondary_window(this, "about_box", "About Nimbrel");

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(10);
    column->addWidget(
        make_label(QString("Nimbrel %1").arg(APP_VERSION), this, "H1.TLabel", "about_title"));
    auto* text = new QLabel(about_text(server), this);
    // Kept so that show_alert_server can fill the same label again.
    text_ = text;
    text->setObjectName("about_text");
    // Set outright, so Qt does not have to guess from the content whether it is rich text.
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextBrowserInteraction);
    text->setMinimumWidth(chars_width(text, 52));
    set_style_name(text, "TLabel");
    // QLabel sends this signal only while its openExternalLinks property is off, which is the
    // default; turning it on would bypass the box's own signal.
    connect(text, &QLabel::linkActivated, this, &AboutBox::link_activated);
    column->addWidget(text);

    auto* close = make_button("Close", this, "Accent.TButton", "btn_about_close");
    // Lets the Enter key close the box.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignRight);
    // The text's plain form, links and all, for screen readers.
    text->setAccessibleName(QTextDocumentFragment::fromHtml(text->text()).toPlainText());
}

// The accessible name is a separate plain copy that does not follow setText, so it has to be made
// again along with the text.
void AboutBox::show_alert_server(const AlertServerCredit& server) {
    text_->setText(about_text(server));
    text_->setAccessibleName(QTextDocumentFragment::fromHtml(text_->text()).toPlainText());
}

}  // namespace nimbrel
