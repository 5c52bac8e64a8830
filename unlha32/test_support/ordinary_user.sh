# Sourced by the tests that run the programs as an ordinary user, since CI
# runs as root and root hides permission faults. USER_NAME names the user;
# require_ordinary_user makes it, or skips the test (exit 77) where that
# cannot be done.
USER_NAME=tavnix-test

require_ordinary_user() {
  [ "$(id -u)" = 0 ] || { echo "not root: cannot make an ordinary user; skipped"; exit 77; }
  command -v runuser >/dev/null && command -v useradd >/dev/null || { echo "no runuser/useradd; skipped"; exit 77; }
  id "$USER_NAME" >/dev/null 2>&1 || useradd --system --no-create-home --shell /bin/sh "$USER_NAME"
}
