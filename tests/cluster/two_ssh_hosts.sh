# shellcheck shell=bash
# Sourced: two hosts on this machine for GNU parallel over ssh, host-a and
# host-b, each a network namespace with an sshd of its own on its own address
# (behind a bridge here), a host key each and a client key made for the run,
# seeing the same file system. sshd's sessions find ostrinel on their PATH.
# Needs root; uses skip and fail of recipe_checks.sh.

hosts=(a b)
declare -A sshd_pid
id=$(( $$ % 10000 ))
net=10.213.$(( $$ % 250 + 1 ))
made_run_sshd=no

# Stops every process in the namespaces (the sshds and what they started) and
# removes the namespaces and the bridge.
stop_two_ssh_hosts() {
  local host pid
  for host in "${hosts[@]}"; do
    for pid in $(ip netns pids "ostr-$host-$id" 2>/dev/null); do kill "$pid" 2>/dev/null; done
  done
  sleep 0.2
  for host in "${hosts[@]}"; do
    for pid in $(ip netns pids "ostr-$host-$id" 2>/dev/null); do kill -9 "$pid" 2>/dev/null; done
    ip netns del "ostr-$host-$id" 2>/dev/null
  done
  ip link del "ostrbr$id" 2>/dev/null
  [ "$made_run_sshd" = yes ] && rmdir /run/sshd 2>/dev/null
  return 0
}

# start_two_ssh_hosts WORK [CPUS_A CPUS_B]: keys and configuration go to WORK;
# with CPUS each host's sshd, and so all it runs, is pinned to those processors.
# Sets PARALLEL_SSH to an ssh that knows the two hosts.
start_two_ssh_hosts() {
  local work=$1 cpus=("${2:-}" "${3:-}") i host ns try
  ip netns add "ostr-a-$id" 2>/dev/null || skip "ip netns add is not permitted here"
  ip netns add "ostr-b-$id" || fail "ip netns add"
  ip link add "ostrbr$id" type bridge && ip addr add "$net.1/24" dev "ostrbr$id" &&
    ip link set "ostrbr$id" up || skip "no bridge can be made here"
  for i in 0 1; do
    host=${hosts[i]} ns=ostr-${hosts[i]}-$id
    ip link add "ostr$host$id" type veth peer name eth0 netns "$ns" &&
      ip link set "ostr$host$id" master "ostrbr$id" && ip link set "ostr$host$id" up &&
      ip -n "$ns" addr add "$net.$((i + 2))/24" dev eth0 && ip -n "$ns" link set eth0 up &&
      ip -n "$ns" link set lo up || skip "host $host cannot be wired here"
  done
  ssh-keygen -q -t ed25519 -N '' -f "$work/client_key" || fail "ssh-keygen"
  [ -d /run/sshd ] || { mkdir -m 755 /run/sshd && made_run_sshd=yes; }
  for i in 0 1; do
    host=${hosts[i]}
    ssh-keygen -q -t ed25519 -N '' -f "$work/host_key_$host" || fail "ssh-keygen"
    echo "host-$host,$net.$((i + 2)) $(cat "$work/host_key_$host.pub")" >> "$work/known_hosts"
    write_sshd_config "$work" "$host" "$net.$((i + 2))"
    local pin=()
    [ -n "${cpus[i]}" ] && pin=(taskset -c "${cpus[i]}")
    "${pin[@]}" ip netns exec "ostr-$host-$id" /usr/sbin/sshd -D -e \
      -f "$work/sshd_config_$host" 2>> "$work/sshd_$host.log" &
    sshd_pid[$host]=$!
    printf 'Host host-%s\n  HostName %s\n' "$host" "$net.$((i + 2))" >> "$work/ssh_config"
  done
  cat >> "$work/ssh_config" <<CONF
Host *
  User root
  IdentityFile $work/client_key
  IdentitiesOnly yes
  UserKnownHostsFile $work/known_hosts
  StrictHostKeyChecking yes
  BatchMode yes
  LogLevel ERROR
CONF
  export PARALLEL_SSH="ssh -F $work/ssh_config"
  for host in "${hosts[@]}"; do
    for ((try = 0; try < 100; try++)); do
      $PARALLEL_SSH "host-$host" true 2>/dev/null && break
      sleep 0.1
    done
    [ "$try" -lt 100 ] || skip "sshd of host-$host does not come up here: $(tail -3 "$work/sshd_$host.log")"
    [ "$($PARALLEL_SSH "host-$host" command -v ostrinel)" = "$ostrinel_bin" ] ||
      fail "host-$host does not find ostrinel on its PATH"
  done
}

# write_sshd_config WORK HOST ADDRESS: keys only, root allowed, no PAM.
write_sshd_config() {
  cat > "$1/sshd_config_$2" <<CONF
ListenAddress $3
HostKey $1/host_key_$2
PidFile none
AuthorizedKeysFile $1/client_key.pub
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
MaxStartups 100
SetEnv PATH=$(dirname "$ostrinel_bin"):/usr/local/bin:/usr/bin:/bin
CONF
}
