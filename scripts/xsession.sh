# Sourced. start_xsession: starts Xvfb on a free display (-displayfd) with the extensions the
# desktop tests need, and openbox on it; exports DISPLAY. stop_xsession: stops both.
PICTAVO_XVFB_PID= PICTAVO_WM_PID= PICTAVO_XDIR=

start_xsession() {
  PICTAVO_XDIR=$(mktemp -d "${TMPDIR:-/tmp}/pictavo-x.XXXXXX")
  local geometry=${PICTAVO_XVFB_SCREEN:-1920x1080x24}
  Xvfb -displayfd 9 -screen 0 "$geometry" -nolisten tcp -noreset \
       +extension RECORD +extension XTEST +extension XFIXES +extension RANDR \
       +extension Composite +extension SHAPE +extension MIT-SHM \
       9>"$PICTAVO_XDIR/display" >"$PICTAVO_XDIR/xvfb.log" 2>&1 &
  PICTAVO_XVFB_PID=$!
  local i
  for i in $(seq 1 200); do
    [ -s "$PICTAVO_XDIR/display" ] && break
    kill -0 "$PICTAVO_XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -s "$PICTAVO_XDIR/display" ]; then
    echo "xsession: Xvfb did not start" >&2; cat "$PICTAVO_XDIR/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$PICTAVO_XDIR/display")"
  # openbox reads its theme and menus from the system folders, whatever the test set; its
  # own Print Screen bindings go, so that the key is free for the program's hotkeys.
  mkdir -p "$PICTAVO_XDIR/openbox"
  sed '/<keybind key="\(A-\)\?Print">/,/<\/keybind>/d' /etc/xdg/openbox/rc.xml >"$PICTAVO_XDIR/openbox/rc.xml"
  # openbox announces itself on the root window long before it handles map requests, and a
  # window mapped in between is never shown: it runs the startup command once it manages
  # windows, and only then is the session there.
  HOME=$PICTAVO_XDIR XDG_CONFIG_HOME=$PICTAVO_XDIR XDG_CONFIG_DIRS=/etc/xdg XDG_DATA_DIRS=/usr/local/share:/usr/share \
       openbox --sm-disable --startup "touch '$PICTAVO_XDIR/wm-ready'" \
       >"$PICTAVO_XDIR/openbox.log" 2>&1 &
  PICTAVO_WM_PID=$!
  for i in $(seq 1 200); do
    [ -e "$PICTAVO_XDIR/wm-ready" ] && return 0
    kill -0 "$PICTAVO_WM_PID" 2>/dev/null || break
    sleep 0.05
  done
  echo "xsession: openbox did not start" >&2; cat "$PICTAVO_XDIR/openbox.log" >&2
  return 1
}

stop_xsession() {
  [ -n "$PICTAVO_WM_PID" ] && kill "$PICTAVO_WM_PID" 2>/dev/null && wait "$PICTAVO_WM_PID" 2>/dev/null
  [ -n "$PICTAVO_XVFB_PID" ] && kill "$PICTAVO_XVFB_PID" 2>/dev/null && wait "$PICTAVO_XVFB_PID" 2>/dev/null
  [ -n "$PICTAVO_XDIR" ] && rm -rf "$PICTAVO_XDIR"
  PICTAVO_WM_PID= PICTAVO_XVFB_PID= PICTAVO_XDIR=
  return 0
}
