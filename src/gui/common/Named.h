#pragma once

#include <QLatin1String>

namespace tarnwick {

// Gives a new widget the object name tests and styles find it by, inline
// with its construction: `m_btnOk = Named(new QPushButton(...), "m_btnOk");`
template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

}  // namespace tarnwick
