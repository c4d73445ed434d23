#!/usr/bin/env bash
# run-with-deadline.sh <seconds> <command> [arguments...]
# Runs one test run. Should it outlive its deadline, prints the stacks of every thread of it and of each process it
# started, then stops them all and fails: a hang is named within minutes of the run's usual time, with where it hung.
set -u
deadline=$1
shift

"$@" &
pid=$!

# The run and every process below it, parents first.
tree() {
    local queue=("$1") p child
    while [ ${#queue[@]} -gt 0 ]; do
        p=${queue[0]}
        queue=("${queue[@]:1}")
        echo "$p"
        for child in $(cat /proc/"$p"/task/*/children 2>/dev/null); do
            queue+=("$child")
        done
    done
}

hung() {
    local processes p more
    echo "run-with-deadline: HUNG after ${deadline} s: $*"
    # Frozen first, so the stacks show one moment and no process starts or ends between them.
    processes=""
    while more=$(tree "$pid" | grep -vxF -e "${processes:-none}") && [ -n "$more" ]; do
        # shellcheck disable=SC2086 # one pid a word
        kill -STOP $more 2>/dev/null
        processes=$(printf '%s\n%s' "$processes" "$more" | sed '/^$/d')
    done
    for p in $processes; do
        echo "run-with-deadline: process $p: $(tr '\0' ' ' </proc/"$p"/cmdline 2>/dev/null)"
        if command -v gdb >/dev/null; then
            timeout 120 gdb -p "$p" -batch -nx -ex "set pagination off" -ex "thread apply all bt 30" </dev/null 2>&1 |
                grep -v -e '^\[New LWP' -e '^\[Thread debugging' -e '^Using host libthread_db'
        else
            for task in /proc/"$p"/task/*; do
                echo "  thread ${task##*/} $(cat "$task"/comm 2>/dev/null) waits in $(cat "$task"/wchan 2>/dev/null)"
            done
        fi
    done
    # shellcheck disable=SC2086 # one pid a word
    kill -KILL $processes 2>/dev/null
    wait "$pid" 2>/dev/null
    echo "run-with-deadline: HUNG after ${deadline} s, stopped: $*"
    exit 124
}

started=$SECONDS
# A run that has ended is no longer among the shell's running jobs.
while [ -n "$(jobs -rp)" ]; do
    if ((SECONDS - started >= deadline)); then
        hung "$@"
    fi
    sleep 1
done
wait "$pid"
