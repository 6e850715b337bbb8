#pragma once

#include <QString>

namespace kt::record {

// Who commissions: the name the operator gave in the record view, remembered in the settings,
// and until then the computer's user name.
QString operatorName();
void rememberOperatorName(const QString& name);

} // namespace kt::record
