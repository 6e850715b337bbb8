#pragma once

#include <QString>

namespace kt::record {

// Who commissions: the name the operator gave in the record view, remembered in the settings,
// and until then the computer's user name.
QString operatorName();
// The name the operator gave, empty when none was given: what a certificate names as its
// performer, never the login name.
QString enteredOperatorName();
void rememberOperatorName(const QString& name);

} // namespace kt::record
