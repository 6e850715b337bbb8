/*
 * Builds the CSV rows of a calibration run from its results, without printing them. Each row has
 * 15 fields in the order of the header's names: an instrument with readings gets one row per
 * reading, and one without gets four rows of failed verdicts. The header and both row builders are
 * tied by position alone, so a column added to one must be added to the others at the same place.
 */
#include "calibration_csv.h"

#include "calibration/comparison_rules.h"
#include "core/csv_text.h"

namespace kt::calibration {

namespace {

QString optionalText(Quantity quantity, const std::optional<double>& value) {
    return value ? valueText(quantity, *value) : QString();
}

// The first eight fields are built alike for all runs, and each of the three returns adds the
// other seven: not adjusted, compared as left, or adjusted without an as-left comparison.
QStringList lineFor(const CalibrationRun& run, const InstrumentResult& instrument,
                    const ReadingResult& reading) {
    const Quantity quantity = reading.quantity;
    // A comparison without data has no figures: its fields stay empty.
    const auto figure = [quantity](const Comparison& comparison, double value) {
        return comparison.verdict == Verdict::NoData ? QString() : valueText(quantity, value);
    };
    const Comparison& found = reading.asFound;
    QStringList fields{QString::number(instrument.station),
                       instrument.deviceInfo,
                       QString::fromLatin1(csvWord(quantity)),
                       figure(found, found.reference),
                       figure(found, found.reading),
                       figure(found, found.error),
                       QString::fromLatin1(csvWord(found.verdict)),
                       valueText(quantity, reading.correction.before)};
    // Kept aside because as_found_u is the 14th column, behind the as-left ones, though it belongs
    // to the as-found comparison.
    const QString foundU = figure(found, found.uncertainty.expanded);
    if (!run.adjusted) {
        return fields << QString() << QString() << QString() << QString() << QString() << foundU
                      << QString();
    }
    fields << optionalText(quantity, reading.correctionAfter);
    if (reading.asLeft) {
        return fields << figure(*reading.asLeft, reading.asLeft->reading)
                      << figure(*reading.asLeft, reading.asLeft->error)
                      << QString::fromLatin1(csvWord(reading.asLeft->verdict))
                      << figure(*reading.asLeft, reading.asLeft->reference) << foundU
                      << figure(*reading.asLeft, reading.asLeft->uncertainty.expanded);
    }
    // Adjusted but not compared as left, as after an abort or when the last window held no read of
    // the instrument: the verdict is a failure, not an empty field.
    return fields << QString() << QString() << QString::fromLatin1(csvWord(Verdict::Fail))
                  << QString() << foundU << QString();
}

QStringList silentLine(const CalibrationRun& run, const InstrumentResult& instrument,
                       Quantity quantity) {
    const QString fail = QString::fromLatin1(csvWord(Verdict::Fail));
    return {QString::number(instrument.station),
            instrument.deviceInfo,
            QString::fromLatin1(csvWord(quantity)),
            {},
            {},
            {},
            fail,
            {},
            {},
            {},
            {},
            run.adjusted ? fail : QString(),
            {},
            {},
            {}};
}

// The fields as csvField writes them, without a line break: the command prints lines.
QString lineOf(const QStringList& fields) {
    QStringList written;
    for (const QString& field : fields) {
        written << csvField(field);
    }
    return written.join(u',');
}

} // namespace

QString calibrationCsvHeader() {
    return QStringLiteral("station,device_info,reading,reference,as_found,as_found_error,"
                          "as_found_verdict,correction_before,correction_after,as_left,"
                          "as_left_error,as_left_verdict,as_left_reference,as_found_u,as_left_u");
}

QStringList calibrationCsvLines(const CalibrationRun& run) {
    QStringList lines;
    for (const InstrumentResult& instrument : run.instruments) {
        // An instrument can have answered and still have no readings, when the run ended before
        // its as-found comparison; it is then listed like a silent one.
        if (!instrument.answered || instrument.readings.empty()) {
            for (const Quantity quantity : kQuantities) {
                lines << lineOf(silentLine(run, instrument, quantity));
            }
            continue;
        }
        for (const ReadingResult& reading : instrument.readings) {
            lines << lineOf(lineFor(run, instrument, reading));
        }
    }
    return lines;
}

} // namespace kt::calibration
