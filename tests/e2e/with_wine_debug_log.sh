#!/usr/bin/env bash
# Runs a Windows test program under Wine with the event log's debug output
# (Wine's ReportEventW: the call on the advapi channel, the strings on the
# eventlog channel) of it and of every program it starts appended to LOG,
# which the program finds by its Windows path in TRELLIS_DEBUG_LOG.
# Usage: with_wine_debug_log.sh WINE_RUN LOG PROGRAM [ARGUMENTS...]
set -u
wine_run=$1
log=$(realpath -m "$2")
shift 2
: >"$log"
export TRELLIS_DEBUG_LOG="Z:${log//\//\\}"
export WINEDEBUG=-all,+eventlog,fixme+advapi
exec "$wine_run" "$@" 2>>"$log"
