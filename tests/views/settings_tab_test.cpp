// SPDX-License-Identifier: GPL-3.0-or-later
// The Settings tab on its own, without the window: its fields show the settings it is given,
// each known by its setting's key, and it tells of what the user does.
#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "support/widget_lookup.h"
#include "views/settings_tab.h"
#include "widgets/controls.h"

using namespace nimbrel;
using nimbrel::testing::child;
using nimbrel::testing::click;
using nimbrel::testing::field_text;

// Builds the settings page straight from a Settings value and a small set of options and checks
// both directions. Inward, fields and check boxes must show the given values, also when they are
// changed later through the tab's setters. Outward, clicks must come out as signals, caught by
// spies, while typed text stays in its field. Each test makes its own tab, so no state passes
// between them.
class SettingsTabTest : public QObject {
    Q_OBJECT

  private slots:
    void fieldsShowTheSettingsByTheirKeys() {
        Settings settings;
        settings.location_label = "Harbour";
        settings.lat = 53.5;
        settings.refresh_quakes_sec = 600;
        settings.nearby_radius_km = 250;
        settings.desktop_notifications = false;
        const SettingsTab tab(settings, {.config_path = "/c.json", .log_path = "/n.log"});
        // Each row names one field twice, by widget and by setting key, and both lookups must give
        // the same text. Rows for values not set above, such as lon and refresh_weather_sec, show
        // the defaults. A whole radius of 250 still gets a decimal: "250.0".
        const struct {
            const char* name;
            const char* key;
            const char* text;
        } fields[] = {
            {"loc_label_var", "location_label", "Harbour"},
            {"lat_var", "lat", "53.5"},
            {"lon_var", "lon", "-122.4194"},
            {"rw_var", "refresh_weather_sec", "120"},
            {"rq_var", "refresh_quakes_sec", "600"},
            {"mag_cfg_var", "mag_alert_threshold", "5.0"},
            {"nearby_km_var", "nearby_radius_km", "250.0"},
            {"nearby_mag_var", "nearby_min_mag", "2.5"},
        };
        for (const auto& f : fields) {
            QCOMPARE(field_text(&tab, f.name), QString(f.text));
            QCOMPARE(tab.field_text(f.key), QString(f.text));
        }
        QVERIFY(!child<QCheckBox>(&tab, "notify_var")->isChecked());
        QVERIFY(child<QCheckBox>(&tab, "wind_ahead_var")->isChecked());
        QCOMPARE(testing::label_text(&tab, "config_path"), QString("Config: /c.json"));
    }

    void tellsWhatTheUserDoes() {
        SettingsTab tab(Settings{}, {.autostart_offered = true});
        tab.show();
        // A spy records emissions from its creation on, so these stand before the first click.
        QSignalSpy toggled(&tab, &SettingsTab::setting_toggled);
        QSignalSpy autostart(&tab, &SettingsTab::autostart_toggled);
        QSignalSpy location(&tab, &SettingsTab::apply_location_requested);
        QSignalSpy apply(&tab, &SettingsTab::apply_settings_requested);
        QSignalSpy find(&tab, &SettingsTab::find_place_requested);
        // Sound starts off and notifications start on, so one click on each sends true for the
        // first and false for the second.
        child<QCheckBox>(&tab, "sound_var")->click();
        child<QCheckBox>(&tab, "notify_var")->click();
        QCOMPARE(toggled.size(), 2);
        QCOMPARE(toggled.at(0).at(0).value<std::string_view>(), "notification_sound");
        QCOMPARE(toggled.at(0).at(1).toBool(), true);
        QCOMPARE(toggled.at(1).at(0).value<std::string_view>(), "desktop_notifications");
        QCOMPARE(toggled.at(1).at(1).toBool(), false);
        child<QCheckBox>(&tab, "autostart_var")->click();
        QCOMPARE(autostart.size(), 1);
        QCOMPARE(toggled.size(), 2);  // the autostart entry is no setting
        click(&tab, "btn_apply_location");
        click(&tab, "btn_apply_settings");
        click(&tab, "btn_find_place");
        QCOMPARE(location.size(), 1);
        QCOMPARE(apply.size(), 1);
        QCOMPARE(find.size(), 1);
        // Typing applies nothing; the tab only holds the text.
        testing::type_into(&tab, "lat_var", "12.25");
        QCOMPARE(tab.field_text("lat"), QString("12.25"));
        QCOMPARE(location.size(), 1);
    }

    void showsWhatComesFromElsewhere() {
        SettingsTab tab(Settings{}, {});
        // isVisible() is false for a child of a hidden widget, so without this the check after
        // set_tray_offered() would fail.
        tab.show();
        QVERIFY(!child<QCheckBox>(&tab, "tray_var")->isVisible());
        tab.set_tray_offered(true);
        QVERIFY(child<QCheckBox>(&tab, "tray_var")->isVisible());
        tab.set_location_fields("Quay", "1.5", "2.5");
        QCOMPARE(tab.field_text("location_label"), QString("Quay"));
        QCOMPARE(tab.field_text("lon"), QString("2.5"));
        // Typed without a decimal so that a rewrite would show: it would turn the text into "5.0".
        testing::type_into(&tab, "mag_cfg_var", "5");
        tab.show_threshold(5.0);  // the field holds that number already
        QCOMPARE(tab.field_text("mag_alert_threshold"), QString("5"));
        tab.show_threshold(4.5);
        QCOMPARE(tab.field_text("mag_alert_threshold"), QString("4.5"));
    }

    // Cards taller than the window: the page scrolls rather than squeezing them.
    void thePageScrollsWhenItsCardsAreTaller() {
        SettingsTab tab(Settings{}, {});
        tab.resize(1000, 700);
        tab.show();
        auto* page = child<QScrollArea>(&tab, PAGE_SCROLL_NAME);
        // At 700 pixels the cards fit; at 250 they do not. The scroll bar follows the layout, so
        // both checks are retried.
        QTRY_VERIFY(!page->verticalScrollBar()->isVisible());
        tab.resize(1000, 250);
        QTRY_VERIFY(page->verticalScrollBar()->isVisible());
        // The page is taller than the viewport that shows it, so the cards kept their height
        // instead of shrinking.
        QVERIFY(page->widget()->height() > page->viewport()->height());
    }
};

QTEST_MAIN(SettingsTabTest)
#include "settings_tab_test.moc"
