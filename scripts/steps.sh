# Shared by scripts/run and scripts/test (sourced): each step prints one line, keeps its whole
# output in a log file under build/logs/ and shows the log's tail when it fails.

logs=build/logs
mkdir -p "$logs"

# Qt warns on every start when the session has no runtime folder (root, ssh, CI).
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
    export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi

# step "what it does" LOG_NAME COMMAND... : runs COMMAND with its output in build/logs/LOG_NAME.log.
step() {
    local title=$1 log=$logs/$2.log
    shift 2
    local start=$SECONDS
    printf '%-44s' "$title"
    if "$@" >"$log" 2>&1; then
        printf 'ok (%d s)\n' $((SECONDS - start))
    else
        printf 'FAILED (%d s)\n' $((SECONDS - start))
        echo "---- what failed, from $log"
        grep -E "FAILED|\*\*\*Failed|Failure$|runtime error|Sanitizer|error:|^  findings in" "$log" | head -n 30
        echo "---- last lines of $log"
        tail -n 15 "$log"
        exit 1
    fi
}
