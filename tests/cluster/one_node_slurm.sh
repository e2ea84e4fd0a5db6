# shellcheck shell=bash
# Sourced: a one-node Slurm cluster made from Debian's packages for a test or a
# measurement: munged with a key of its own, slurmctld and slurmd as root with a
# minimal slurm.conf in WORK (processes tracked through /proc and no task
# plugin, so no cgroups and no cgroup.conf; no accounting), on two free ports.
# Uses skip and fail of recipe_checks.sh.

slurm_daemons=()

# Cancels what is left of the jobs and stops the daemons.
stop_one_node_slurm() {
  local pid i
  [ -n "${SLURM_CONF:-}" ] && scancel --quiet --user=root 2>/dev/null
  for pid in "${slurm_daemons[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${slurm_daemons[@]}"; do
    for ((i = 0; i < 50; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
  done
  return 0
}

# start_one_node_slurm WORK: sets SLURM_CONF and waits for the node to be idle.
start_one_node_slurm() {
  local work=$1 port try node
  port=$(( 20000 + ($$ % 4000) * 2 ))
  while ss -ltnH | awk '{ print $4 }' | grep -Eq ":($port|$((port + 1)))\$"; do
    port=$((port + 2))
  done
  mkdir -p "$work/munge" "$work/state" "$work/spool" "$work/log"
  head -c 1024 /dev/urandom > "$work/munge.key" && chmod 400 "$work/munge.key"
  munged --foreground --force --socket="$work/munge/socket" --key-file="$work/munge.key" \
    --pid-file="$work/munge/pid" --seed-file="$work/munge/seed" \
    --log-file="$work/log/munged.log" 2>> "$work/log/munged.out" &
  slurm_daemons+=($!)
  node=$(hostname -s)
  write_slurm_conf "$work" "$port" "$node" > "$work/slurm.conf"
  export SLURM_CONF=$work/slurm.conf
  for ((try = 0; try < 50; try++)); do [ -S "$work/munge/socket" ] && break; sleep 0.1; done
  slurmctld -D -f "$SLURM_CONF" >> "$work/log/slurmctld.log" 2>&1 &
  slurm_daemons+=($!)
  slurmd -D -f "$SLURM_CONF" >> "$work/log/slurmd.log" 2>&1 &
  slurm_daemons+=($!)
  for ((try = 0; try < 300; try++)); do
    [ "$(sinfo -h -o %t 2>/dev/null)" = idle ] && return 0
    sleep 0.1
  done
  skip "the Slurm node does not come up here: $(tail -5 "$work/log/slurmctld.log")"
}

# write_slurm_conf WORK PORT NODE
write_slurm_conf() {
  cat <<CONF
ClusterName=ostrinel-test
SlurmctldHost=$3(127.0.0.1)
SlurmctldPort=$2
SlurmdPort=$(($2 + 1))
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$1/munge/socket
StateSaveLocation=$1/state
SlurmdSpoolDir=$1/spool
SlurmctldPidFile=$1/slurmctld.pid
SlurmdPidFile=$1/slurmd.pid
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
MailProg=/bin/true
ReturnToService=2
NodeName=$3 NodeAddr=127.0.0.1 CPUs=$(nproc)
PartitionName=batch Nodes=$3 Default=YES MaxTime=INFINITE State=UP
CONF
}
