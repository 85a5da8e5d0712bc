// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QTest>

#include "foundation/files/file_io.h"
#include "foundation/settings/config_store.h"
#include "shell/settings/settings_model.h"
#include "support/temp_dir.h"

using namespace nimbrel;

namespace {

// Every reaction's signal, as the order they came in.
class Heard : public QObject {
  public:
    explicit Heard(SettingsModel& model) {
        const std::pair<void (SettingsModel::*)(), const char*> emitted[] = {
            {&SettingsModel::location_changed, "location"},
            {&SettingsModel::threshold_changed, "threshold"},
            {&SettingsModel::schedule_changed, "schedule"},
            {&SettingsModel::quake_feed_changed, "feed"},
            {&SettingsModel::quake_archive_changed, "archive"},
            {&SettingsModel::archive_keep_changed, "keep"},
            {&SettingsModel::units_changed, "units"},
            {&SettingsModel::wind_ahead_changed, "wind ahead"},
            {&SettingsModel::warning_options_changed, "warnings"},
            {&SettingsModel::alert_rules_applied, "rules"},
            {&SettingsModel::places_changed, "places"},
        };
        for (const auto& [signal, name] : emitted)
            connect(&model, signal, this, [this, name = name] { heard << name; });
    }
    // What came since the last look.
    QStringList take() { return std::exchange(heard, {}); }

    QStringList heard;
};

}  // namespace

class SettingsModelTest : public QObject {
    Q_OBJECT

    testing::TempDir dir_;
    std::filesystem::path config() const { return dir_ / "config.json"; }

  private slots:
    void init() { std::filesystem::remove(config()); }

    // A change runs the reactions its rows name, each once; a choice made again is no change
    // and writes nothing.
    void aChangeRunsItsRowsReactions() {
        SaveQueue saves;
        SettingsModel model(config(), saves);
        Heard reactions(model);

        Settings changed = model.values();
        changed.wind_unit = "knots";
        changed.distance_unit = "mile";
        changed.warn_air = false;
        model.set(changed);
        QCOMPARE(reactions.take(), (QStringList{"units", "warnings"}));
        saves.finish();
        QVERIFY(read_file(config()).value_or("").find("\"wind_unit\": \"knots\"") !=
                std::string::npos);

        std::filesystem::remove(config());
        model.set(model.values());
        saves.finish();
        QVERIFY(reactions.take().isEmpty());
        QVERIFY(!std::filesystem::exists(config()));

        changed = model.values();
        changed.quake_feed = {QuakeLevel::M4_5, QuakePeriod::Week};
        model.set(changed);
        QCOMPARE(reactions.take(), (QStringList{"schedule", "feed"}));
    }

    // The operations of the Settings tab take the steps they always take, in the order of the
    // reactions, whether or not a value changed.
    void theTabsOperationsAlwaysTakeTheirSteps() {
        SaveQueue saves;
        SettingsModel model(config(), saves);
        Heard reactions(model);
        model.apply_refresh(model.values());
        QCOMPARE(reactions.take(), (QStringList{"threshold", "schedule", "rules"}));
        model.set_threshold(model.values().mag_alert_threshold);
        QCOMPARE(reactions.take(), (QStringList{"threshold", "rules"}));
        model.set_shaking_level(model.values().shaking_alert_level);
        QCOMPARE(reactions.take(), (QStringList{"rules"}));

        // The place moves even when it stays, and only its three keys are written.
        std::filesystem::remove(config());
        SettingsModel fresh(config(), saves);
        Heard moved(fresh);
        const Settings& s = fresh.values();
        fresh.apply_location(s.location_label, s.lat, s.lon);
        QCOMPARE(moved.take(), (QStringList{"location"}));
        saves.finish();
        QCOMPARE(load_config(config()).size(), std::size_t{3});
    }

    // The list of places: labels made unique, ten at most; a place watched swaps with the one
    // watched before, the list told first.
    void placesBesideTheWatchedOne() {
        SaveQueue saves;
        SettingsModel model(config(), saves);
        Heard reactions(model);
        QVERIFY(model.add_place({"Office", 51.5, -0.12}));
        QVERIFY(model.add_place({"office", 48.1, 11.6}));
        QCOMPARE(model.places().at(1).label, std::string("office (2)"));
        for (int i = 2; i < 9; ++i) QVERIFY(model.add_place({"P", 1.0 * i, 2.0}));
        QVERIFY(!model.add_place({"Tenth", 3, 4}));
        QCOMPARE(model.places().size(), MAX_OTHER_PLACES);
        reactions.take();

        model.watch_place(0);
        QCOMPARE(reactions.take(), (QStringList{"places", "location"}));
        QCOMPARE(model.values().location_label, std::string("Office"));
        QCOMPARE(model.places().front().label, std::string("SF Bay (Default)"));
        model.move_place(0, -1);  // past the top: nothing
        QVERIFY(reactions.take().isEmpty());
        model.remove_place(0);
        QCOMPARE(reactions.take(), (QStringList{"places"}));
    }
};

QTEST_GUILESS_MAIN(SettingsModelTest)
#include "settings_model_test.moc"
