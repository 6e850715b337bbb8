#pragma once

// What the calibration certificate states in words: each verdict, the decision rule with its
// guard band and the risk it carries, the traceability of the results, the conclusion and the
// method. Plain text in the certificate's language; no layout.

#include "calibration/calibration_run.h"

#include <QString>
#include <QStringList>

namespace kt::record {

QString verdictText(calibration::Verdict verdict);

// "判定规则：…": the rule, its guard band and the risk of a wrong decision it leaves.
QString ruleStatement(calibration::Acceptance acceptance);

// Whom the results trace to when they do; empty when they do not (traceabilityOf's gaps say
// why).
QString traceabilityStatement(const calibration::CalibrationRun& run);

// The instrument's verdict; no statement of conformity when the results are not traceable.
QString conclusionText(const calibration::CalibrationRun& run, calibration::Verdict verdict);

// The procedure, its version, the settling window and the pairs each comparison took.
QString methodStatement(const calibration::CalibrationRun& run, int pairs);

// The two statements every certificate carries.
QStringList fixedStatements();

} // namespace kt::record
