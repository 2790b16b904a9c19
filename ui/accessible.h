// What assistive tools are told about the window's own kinds of controls.
#pragma once

namespace brolvent {

// Installs, once for the application, the interfaces that assistive tools get for
// selectors, lists, link panels and headings (ui/widgets.h).
void install_accessible_interfaces();

} // namespace brolvent
