// What SIGINT and SIGTERM do. The handlers only request a mode; the main loop does the rest.
#pragma once

/// SIGTERM quits. SIGINT enters the monitor if `monitor_enabled` is set now, and else quits too.
void monitor_install_signals();
